#include "platform/filedialogs.h"

#include "platform/folders.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace tolvane {

namespace {

// Made from QML so the application gets Qt Quick's dialog, which uses the platform's own dialog
// where there is one and draws one in the window elsewhere.
const char *dialogSource = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {}
)";

// The window the dialog belongs to: the focused one, else the first shown window built by QML.
QWindow *applicationWindow()
{
    QWindow *focused = QGuiApplication::focusWindow();
    if (focused && qmlEngine(focused))
        return focused;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && qmlEngine(window))
            return window;
    }
    return nullptr;
}

// Gives the one answer of a dialog, whichever signal comes first, and disposes of the dialog.
// A save dialog's answer gets `extension` when the name typed lacks it.
class DialogAnswer : public QObject
{
    Q_OBJECT
public:
    DialogAnswer(QObject *dialog, QString extension, FileDialogs::Done done)
        : QObject(dialog), dialog_(dialog), extension_(std::move(extension)), done_(std::move(done)) {}

public slots:
    void onAccepted()
    {
        const QString path = chosenFilePath(dialog_->property("selectedFile").toUrl(),
                                            dialog_->property("currentFolder").toUrl());
        if (path.isEmpty())
            qWarning() << "The file dialog named no local file:" << dialog_->property("selectedFile").toUrl();
        finish(extension_.isEmpty() || path.isEmpty() ? path : withExtension(path, extension_));
    }
    void onRejected() { finish(std::nullopt); }

private:
    void finish(const std::optional<QString> &path)
    {
        if (!done_)
            return;
        FileDialogs::Done call = std::move(done_);
        done_ = nullptr;
        dialog_->deleteLater();
        call(path);
    }

    QObject *dialog_;
    QString extension_;
    FileDialogs::Done done_;
};

class QuickFileDialogs final : public FileDialogs
{
public:
    void pickFileToOpen(const QString &title, const QStringList &extensions, Done done) override
    {
        show(openDialogProperties(title, extensions), QString(), std::move(done));
    }

    void pickFileToSave(const QString &title, const QString &suggestedName, Done done) override
    {
        show(saveDialogProperties(title, suggestedName), QFileInfo(suggestedName).suffix(), std::move(done));
    }

private:
    static void show(const QVariantMap &properties, const QString &extension, Done done)
    {
        QWindow *window = applicationWindow();
        QQmlEngine *engine = window ? qmlEngine(window) : nullptr;
        if (!engine) {
            qWarning() << "No window to show a file dialog on";
            done(std::nullopt);
            return;
        }
        QQmlComponent component(engine);
        component.setData(dialogSource, QUrl(QStringLiteral("qrc:/tolvane/platform/FileDialog.qml")));
        QVariantMap initial = properties;
        initial.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window));
        QObject *dialog = component.createWithInitialProperties(initial, engine->rootContext());
        if (!dialog) {
            qWarning().noquote() << "File dialog unavailable:" << component.errorString();
            done(std::nullopt);
            return;
        }
        dialog->setObjectName(QStringLiteral("tolvaneFileDialog"));
        dialog->setParent(window);
        QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);

        // The dialog is a QML object: its signals are reached by name.
        auto *listener = new DialogAnswer(dialog, extension, std::move(done));
        QObject::connect(dialog, SIGNAL(accepted()), listener, SLOT(onAccepted()));
        QObject::connect(dialog, SIGNAL(rejected()), listener, SLOT(onRejected()));
        QMetaObject::invokeMethod(dialog, "open");
    }
};

} // namespace

namespace {

QString patternsFor(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(' '));
}

// A folder the user does not have opens the dialog on the working directory: home instead.
QString startFolder(const QString &folder)
{
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

QString chosenFilePath(const QUrl &selected, const QUrl &currentFolder)
{
    if (selected.isLocalFile())
        return selected.toLocalFile();
    // Qt Quick's own dialog answers a typed name as the bare path read as a URL without a scheme,
    // so a "#" or "?" in the name starts a fragment or a query: the parts are put back together
    // as typed. (Its default suffix would go on the path part, before them: the extension is
    // added here instead, see withExtension.)
    if (!selected.scheme().isEmpty())
        return {};
    QString path = selected.path(QUrl::FullyDecoded);
    if (selected.hasQuery())
        path += QLatin1Char('?') + selected.query(QUrl::FullyDecoded);
    if (selected.hasFragment())
        path += QLatin1Char('#') + selected.fragment(QUrl::FullyDecoded);
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1Char('/'))) {
        // As a file URL's path: "/C:/Users/..." is a drive's path on Windows.
        QUrl file;
        file.setScheme(QStringLiteral("file"));
        file.setPath(path, QUrl::DecodedMode);
        return QDir::cleanPath(file.toLocalFile());
    }
    if (!currentFolder.isLocalFile())
        return {};
    return QDir::cleanPath(QDir(currentFolder.toLocalFile()).filePath(path));
}

QString withExtension(const QString &path, const QString &extension)
{
    const QString ending = QLatin1Char('.') + extension;
    if (extension.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}

QString nameFilterFor(const QString &label, const QStringList &extensions)
{
    return QStringLiteral("%1 (%2)").arg(label, patternsFor(extensions));
}

QVariantMap openDialogProperties(const QString &title, const QStringList &extensions)
{
    static const QStringList pictureTypes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")};
    bool pictures = !extensions.isEmpty();
    for (const QString &extension : extensions)
        pictures = pictures && pictureTypes.contains(extension.toLower());
    QVariantMap properties{
        {QStringLiteral("title"), title},
        {QStringLiteral("fileMode"), 0},   // FileDialog.OpenFile
        {QStringLiteral("currentFolder"),
         QUrl::fromLocalFile(startFolder(pictures ? folders::pictures() : folders::documents()))}};
    // A short name before the patterns: Qt's own dialog takes the patterns only from between the
    // brackets, and given the patterns alone it lists every file of the folder.
    if (!extensions.isEmpty()) {
        const QString label = pictures ? QStringLiteral("Images") : extensions.join(QLatin1Char(' ')).toUpper();
        properties.insert(QStringLiteral("nameFilters"), QStringList{nameFilterFor(label, extensions)});
    }
    return properties;
}

QVariantMap saveDialogProperties(const QString &title, const QString &suggestedName)
{
    const QString folder = startFolder(folders::documents());
    return {{QStringLiteral("title"), title},
            {QStringLiteral("fileMode"), 2},   // FileDialog.SaveFile
            // Qt's own dialog says "Open" on a save dialog unless told otherwise.
            {QStringLiteral("acceptLabel"), qtTrId("save")},
            {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
            {QStringLiteral("selectedFile"), QUrl::fromLocalFile(folder + QLatin1Char('/') + suggestedName)}};
}

std::unique_ptr<FileDialogs> makeSystemFileDialogs()
{
    return std::make_unique<QuickFileDialogs>();
}

} // namespace tolvane

#include "filedialogs.moc"
