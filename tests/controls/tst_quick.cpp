/*
 * Starts the QML tests of the controls and supplies their C++ side. Qt Quick Test calls the Setup
 * slots by name: first applicationAvailable, then qmlEngineAvailable, which registers the table
 * model so that QML can make it after importing ControlsFixtures 1.0. The model answers header and
 * cell roles from fixed titles and its two properties.
 */
#include "app/controls/tablecells.h"

#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

// A table source of three columns for the ListTable tests: "Name" (start), "Stock" (centre),
// "Price" (end), each sortable; `marked` is the column whose header shows the sort mark.
class HeaderFixture : public QAbstractTableModel
{
    Q_OBJECT
    Q_PROPERTY(int marked MEMBER marked_ NOTIFY markedChanged)
    Q_PROPERTY(int rows MEMBER rows_ NOTIFY rowsChanged)
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A cell has no children, so a valid parent gives 0 rows here and 0 columns below.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == tolvane::cell::Kind)
            return QStringLiteral("text");
        // The text names the cell: row 3, column 1 gives 3.1.
        if (role == tolvane::cell::Text || role == Qt::DisplayRole)
            return QStringLiteral("%1.%2").arg(index.row()).arg(index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        // Both arrays are indexed by section, so they need one entry for each column that
        // columnCount reports.
        static const char *titles[] = {"Name", "Stock", "Price"};
        static const char *aligns[] = {"start", "center", "end"};
        switch (role) {
        case tolvane::cell::Text: return QString::fromLatin1(titles[section]);
        case tolvane::cell::Align: return QString::fromLatin1(aligns[section]);
        case tolvane::cell::Sortable: return true;
        // A marked value outside 0 to 2 leaves all headers without the mark.
        case tolvane::cell::SortIndicator: return section == marked_ ? QStringLiteral("up") : QString();
        case tolvane::cell::Share: return 1.0;
        default: return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override { return tolvane::cell::roleNames(); }

signals:
    void markedChanged();
    void rowsChanged();

private:
    int marked_ = 0;
    int rows_ = 25;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The style has to be set before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Qt 6.4 finds static QML modules in the resources only with this path.
        engine->addImportPath(QStringLiteral("qrc:/"));
        qmlRegisterType<HeaderFixture>("ControlsFixtures", 1, 0, "HeaderFixture");
    }
};

QUICK_TEST_MAIN_WITH_SETUP(controls, Setup)
#include "tst_quick.moc"
