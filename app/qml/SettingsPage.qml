import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App
import Tolvane.Core
import Tolvane.Controls

// Routes "/settings" and "/printer": the company card and the general card, side by side when
// the body is wider than 900, else one under the other in one scrolling list.
Page {
    id: page
    objectName: "settingsPage"

    readonly property SettingsController controller: Router.controller("SettingsController") as SettingsController
    readonly property bool wide: body.width > 900
    readonly property alias drawer: drawer

    // One under the other, the cards scroll with the arrow and page keys too.
    Keys.onPressed: (event) => {
        if (page.wide)
            return
        const steps = { [Qt.Key_Down]: 40, [Qt.Key_Up]: -40,
                        [Qt.Key_PageDown]: outer.height * 0.9, [Qt.Key_PageUp]: -outer.height * 0.9 }
        const step = steps[event.key]
        if (step === undefined)
            return
        outer.contentY = Math.max(0, Math.min(outer.contentHeight - outer.height, outer.contentY + step))
        event.accepted = true
    }

    header: PageBar {
        title: qsTrId("settings")
        drawer: drawer
        ToolButton {
            objectName: "logoutButton"
            contentItem: IconGlyph {
                glyph: "\ue9ba"   // logout
                color: "white"
                transform: Scale { origin.x: 12; xScale: LanguageController.rightToLeft ? -1 : 1 }
            }
            onClicked: logoutDialog.open()
        }
    }

    AppDrawer {
        id: drawer
    }

    Item {
        id: body
        objectName: "settingsBody"
        anchors.fill: parent
        anchors.margins: 16

        Flickable {
            id: outer
            objectName: "settingsScroller"
            anchors.fill: parent
            clip: true
            interactive: !page.wide
            contentWidth: width
            contentHeight: page.wide ? height : cards.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            // The cards leave the bar its own strip, on its side of the page.
            readonly property real barRoom: page.wide ? 0 : pageBar.width + 4
            ScrollBar.vertical: ScrollBar { id: pageBar; objectName: "pageScrollBar"; visible: !page.wide }

            GridLayout {
                id: cards
                x: page.mirrored ? outer.barRoom : 0
                width: outer.width - outer.barRoom
                height: page.wide ? outer.height : implicitHeight
                columns: page.wide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                // Halves of the width when side by side, whatever each card holds.
                readonly property real cardWidth: page.wide ? (width - columnSpacing) / 2 : width

                // Company card
                Frame {
                    id: companyCard
                    objectName: "companyCard"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: cards.cardWidth
                    Layout.maximumWidth: cards.cardWidth
                    Layout.fillHeight: page.wide
                    Layout.preferredHeight: page.wide ? -1 : implicitHeight
                    Layout.alignment: Qt.AlignTop
                    padding: 12
                    background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }

                    ScrollView {
                        id: companyScroll
                        anchors.fill: parent
                        // The bar stands beside the rows, on its own side, never over them.
                        readonly property real barRoom: ScrollBar.vertical.width + 4
                        leftPadding: mirrored ? barRoom : 0
                        rightPadding: mirrored ? 0 : barRoom
                        ScrollBar.vertical.objectName: "companyScrollBar"
                        contentWidth: availableWidth
                        implicitHeight: companyColumn.implicitHeight
                        clip: true
                        // One under the other the page scrolls: the card's own view would take the wheel.
                        wheelEnabled: page.wide

                        ColumnLayout {
                            id: companyColumn
                            width: companyScroll.availableWidth
                            spacing: 8

                            SectionTitle { Layout.fillWidth: true; titleKey: "company_settings" }
                            SettingsTextField {
                                objectName: "businessNameField"
                                Layout.fillWidth: true
                                Layout.margins: 4
                                label: qsTrId("business_name")
                                controller: page.controller ? page.controller.businessName : null
                            }
                            SettingsTextField {
                                objectName: "extraField"
                                Layout.fillWidth: true
                                Layout.margins: 4
                                label: qsTrId("tax_info")
                                controller: page.controller ? page.controller.extra : null
                            }
                            SettingsTextField {
                                objectName: "addressField"
                                Layout.fillWidth: true
                                Layout.margins: 4
                                label: qsTrId("address")
                                controller: page.controller ? page.controller.address : null
                            }
                            // Two equal halves: the tax rate, then the currency.
                            Item {
                                id: taxRow
                                Layout.fillWidth: true
                                implicitHeight: Math.max(taxField.implicitHeight + 8, currencyBox.implicitHeight)
                                SettingsTextField {
                                    id: taxField
                                    objectName: "taxField"
                                    anchors.left: parent.left
                                    anchors.leftMargin: 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width / 2 - 8
                                    label: qsTrId("tax (%)")
                                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                                    validator: DecimalValidator {}
                                    controller: page.controller ? page.controller.tax : null
                                }
                                ComboBox {
                                    id: currencyBox
                                    objectName: "currencyBox"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: taxField.verticalCenter
                                    anchors.verticalCenterOffset: taxField.topInset / 2
                                    width: parent.width / 2 - 4
                                    model: page.controller ? page.controller.currencies : null
                                    textRole: "label"
                                    valueRole: "code"
                                    function sync() {
                                        currentIndex = page.controller
                                                ? page.controller.currencies.indexOfCode(page.controller.currency) : -1
                                    }
                                    Component.onCompleted: sync()
                                    onModelChanged: sync()
                                    Connections {
                                        target: page.controller
                                        function onCurrencyChanged() { currencyBox.sync() }
                                    }
                                    onActivated: page.controller.setCurrency(currentValue)
                                }
                            }
                            AppButton {
                                objectName: "saveCompanyButton"
                                Layout.fillWidth: true
                                text: qsTrId("save_company_data")
                                onClicked: page.controller.saveCompanyData()
                            }
                            MenuSeparator { Layout.fillWidth: true }

                            Repeater {
                                model: [
                                    { key: "edit_price_in_pos", flag: "isEditingPrice", run: "toggleEditingPrice" },
                                    { key: "show_ticket_in_pos", flag: "isTicketShowing", run: "toggleTicketShowing" },
                                    { key: "allow_negative_sale", flag: "isAllowNegative", run: "toggleAllowNegative" },
                                    { key: "show_products_out_of_stock", flag: "isOutOfStock", run: "toggleOutOfStock" },
                                    { key: "update_product_price_and_cost", flag: "updatePrices", run: "toggleUpdatePrices" }
                                ]
                                delegate: SwitchDelegate {
                                    id: option
                                    required property var modelData
                                    objectName: "switch_" + modelData.flag
                                    Layout.fillWidth: true
                                    text: qsTrId(modelData.key)
                                    checked: page.controller ? page.controller[modelData.flag] : true
                                    // The switch follows the stored value, not the click.
                                    onToggled: {
                                        const wanted = checked
                                        checked = Qt.binding(function() {
                                            return page.controller ? page.controller[option.modelData.flag] : true
                                        })
                                        page.controller[modelData.run](wanted)
                                    }
                                }
                            }
                        }
                    }
                }

                // General card
                Frame {
                    id: generalCard
                    objectName: "generalCard"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: cards.cardWidth
                    Layout.maximumWidth: cards.cardWidth
                    Layout.fillHeight: page.wide
                    Layout.preferredHeight: page.wide ? -1 : implicitHeight
                    Layout.alignment: Qt.AlignTop
                    padding: 12
                    background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }

                    ScrollView {
                        id: generalScroll
                        anchors.fill: parent
                        readonly property real barRoom: ScrollBar.vertical.width + 4
                        leftPadding: mirrored ? barRoom : 0
                        rightPadding: mirrored ? 0 : barRoom
                        contentWidth: availableWidth
                        implicitHeight: generalColumn.implicitHeight
                        clip: true
                        wheelEnabled: page.wide
                        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                        ScrollBar.vertical.objectName: "generalScrollBar"

                        ColumnLayout {
                            id: generalColumn
                            width: generalScroll.availableWidth
                            spacing: 4

                            SectionTitle { Layout.fillWidth: true; titleKey: "general_settings" }

                            // Logo
                            RowLayout {
                                objectName: "logoRow"
                                Layout.fillWidth: true
                                spacing: 12
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Label {
                                        Layout.fillWidth: true
                                        text: qsTrId("choose_your_company_logo")
                                        font.pixelSize: 16
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                    }
                                    Image {
                                        objectName: "logoPreview"
                                        readonly property bool hasLogo: page.controller && page.controller.logoFile !== ""
                                        source: hasLogo ? page.controller.logoUrl : "qrc:/assets/images/no-logo.png"
                                        Layout.preferredWidth: hasLogo ? 50 : 100
                                        Layout.preferredHeight: 50
                                        fillMode: Image.PreserveAspectFit
                                        cache: false
                                        asynchronous: false
                                    }
                                }
                                RoundButton {
                                    objectName: "pickLogoButton"
                                    highlighted: true
                                    Material.elevation: 4
                                    contentItem: IconGlyph { glyph: "\ue43e"; color: "white" }   // add photo
                                    onClicked: page.controller.pickLogo()
                                }
                            }

                            // Language
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                ComboBox {
                                    id: languageBox
                                    objectName: "languageBox"
                                    Layout.fillWidth: true
                                    model: LanguageController.languages
                                    textRole: "name"
                                    valueRole: "code"
                                    displayText: currentIndex < 0 ? qsTrId("select_language") : currentText
                                    // Each name with the faces of its own language, whatever the
                                    // current one is: a face without the script cannot shape it.
                                    font: currentIndex < 0 ? LanguageController.font : LanguageController.languages[currentIndex].font
                                    delegate: ItemDelegate {
                                        required property var modelData
                                        required property int index
                                        width: ListView.view ? ListView.view.width : implicitWidth
                                        text: modelData.name
                                        font: modelData.font
                                        highlighted: languageBox.highlightedIndex === index
                                    }
                                    function sync() {
                                        const list = LanguageController.languages
                                        let found = -1
                                        for (let i = 0; i < list.length; ++i) {
                                            if (list[i].code === LanguageController.locale)
                                                found = i
                                        }
                                        currentIndex = found
                                    }
                                    Component.onCompleted: sync()
                                    Connections {
                                        target: LanguageController
                                        function onLocaleChanged() { languageBox.sync() }
                                    }
                                    onActivated: LanguageController.chooseLanguage(currentValue)
                                }
                                Label {
                                    objectName: "languageBadge"
                                    text: LanguageController.locale.toUpperCase()
                                    color: "white"
                                    font.bold: true
                                    padding: 8
                                    background: Rectangle { radius: 8; color: Material.primary }
                                }
                            }

                            // Companion tool
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                Image {
                                    source: "qrc:/assets/images/quenmark.png"
                                    Layout.preferredWidth: 40
                                    Layout.preferredHeight: 40
                                    fillMode: Image.PreserveAspectFit
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Label {
                                        Layout.fillWidth: true
                                        text: qsTrId("click_to_download")
                                        font.pixelSize: 16
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: qsTrId("app_to_insert_products_easy")
                                        opacity: 0.7
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                    }
                                }
                                RoundButton {
                                    objectName: "companionButton"
                                    highlighted: true
                                    Material.elevation: 4
                                    contentItem: IconGlyph { glyph: "\uf090"; color: "white" }   // download
                                    onClicked: page.controller.openCompanionPage()
                                }
                            }

                            // Database maintenance
                            ItemDelegate {
                                id: databaseHeader
                                objectName: "databaseSection"
                                property bool expanded: false
                                Layout.fillWidth: true
                                contentItem: RowLayout {
                                    IconGlyph { glyph: "\ue1db"; size: 24; color: Material.primary }   // storage
                                    Label {
                                        Layout.fillWidth: true
                                        text: qsTrId("database_settings")
                                        font.pixelSize: 16
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    IconGlyph { glyph: databaseHeader.expanded ? Glyphs.expandLess : Glyphs.expandMore; size: 24 }
                                }
                                onClicked: expanded = !expanded
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                visible: databaseHeader.expanded
                                spacing: 0

                                SectionSlot {
                                    Layout.fillWidth: true
                                    place: "settings.database.top"
                                }
                                SettingsRow {
                                    objectName: "row_share_db"
                                    glyph: Glyphs.share
                                    titleKey: "share_db"
                                    onClicked: shareDialog.open()
                                }
                                SettingsRow {
                                    objectName: "row_import_tolvane_db"
                                    glyph: Glyphs.uploadFile
                                    titleKey: "import_tolvane_db"
                                    onClicked: importDialog.open()
                                }
                                SettingsRow {
                                    objectName: "row_demo_db"
                                    glyph: Glyphs.store
                                    titleKey: "demo_db"
                                    onClicked: demoChooser.open()
                                }
                                SettingsRow {
                                    objectName: "row_delete_db"
                                    glyph: Glyphs.remove
                                    titleKey: "delete_db"
                                    onClicked: resetDialog.open()
                                }
                                SectionSlot {
                                    Layout.fillWidth: true
                                    place: "settings.database.bottom"
                                }
                            }

                            SectionSlot {
                                Layout.fillWidth: true
                                place: "settings.printer"
                            }

                            MenuSeparator { Layout.fillWidth: true }

                            // Support and version
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                Image {
                                    source: "qrc:/assets/images/logo_tolvane.png"
                                    Layout.preferredWidth: 40
                                    Layout.preferredHeight: 40
                                    fillMode: Image.PreserveAspectFit
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Label {
                                        Layout.fillWidth: true
                                        text: qsTrId("click_to_support")
                                        font.pixelSize: 16
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        objectName: "versionLine"
                                        Layout.fillWidth: true
                                        text: qsTrId("Version_number") + " : "
                                              + (page.controller ? page.controller.appVersion : "")
                                        font.pointSize: 10
                                        horizontalAlignment: Text.AlignHCenter
                                    }
                                }
                                RoundButton {
                                    objectName: "supportButton"
                                    highlighted: true
                                    Material.elevation: 4
                                    contentItem: IconGlyph { glyph: "\uf0e2"; color: "white" }   // support agent
                                    onClicked: page.controller.openManualPage()
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        titleKey: "logout"
        textKey: "Are you sure you want to logout?"
        work: function() { page.controller.signOut() }
    }
    ConfirmDialog {
        id: resetDialog
        objectName: "resetDialog"
        titleKey: "delete_db"
        textKey: "Are you sure you want to delete the database?"
        work: function() { page.controller.resetDatabase() }
    }
    ConfirmDialog {
        id: shareDialog
        objectName: "shareDialog"
        titleKey: "share_backup_db"
        textKey: "sure_share_db"
        work: function() { page.controller.shareDatabaseBackup() }
    }
    ConfirmDialog {
        id: importDialog
        objectName: "importDialog"
        titleKey: "import_tolvane_db"
        textKey: "sure_import_db"
        work: function() { page.controller.importDatabase() }
    }
    DemoStoreChooser {
        id: demoChooser
        onStoreChosen: function(index) { page.controller.loadDemoStore(index) }
    }
}
