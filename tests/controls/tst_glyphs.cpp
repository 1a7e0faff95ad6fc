// Every icon the screens draw is a glyph of the icon font the application ships: each code point
// written in the QML of every folder (and the drawer's, handed to QML from C++) must be in the
// font that IconGlyph ends up drawing with, and in the shipped file itself, which is all a
// computer without the font installed has. A missing one is drawn as an empty box.
#include "app/core/fonts.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

namespace {

const QString shippedFont = QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf");

// Code points of the Private Use Area (where icon fonts put their glyphs), by file relative to
// the source folder. QML writes them as "\ue145"; the drawer tiles' C++ as glyph(0xe145).
std::map<QString, std::set<uint>> usedCodePoints(const QString &root)
{
    const QRegularExpression qmlEscape(QStringLiteral("\\\\u([0-9a-fA-F]{4})"));
    const QRegularExpression cppGlyph(QStringLiteral("glyph\\(0x([0-9a-fA-F]{4})\\)"));
    std::map<QString, std::set<uint>> found;
    QDirIterator files(root, {QStringLiteral("*.qml"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("build")) || relative.startsWith(QLatin1String(".git"))
            || relative.startsWith(QLatin1String("tests/")) || relative.startsWith(QLatin1String("bench/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpression &pattern = path.endsWith(QLatin1String(".qml")) ? qmlEscape : cppGlyph;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const uint cp = it.next().captured(1).toUInt(nullptr, 16);
            if (cp >= 0xE000 && cp <= 0xF8FF)
                found[relative].insert(cp);
        }
    }
    return found;
}

} // namespace

class TestGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyUsedCodePointIsInTheIconFont_data();
    void everyUsedCodePointIsInTheIconFont();

private:
    QRawFont drawn_;     // the font IconGlyph resolves to
    QRawFont shipped_;   // the file in assets/fonts
    std::unique_ptr<QQmlEngine> engine_;
};

void TestGlyphs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // As the application starts: every font of assets/fonts made known.
    QVERIFY(QFile::exists(shippedFont));
    QCOMPARE(tolvane::loadBuiltInFonts(), QStringList());

    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(engine_.get());
    component.setData("import Tolvane.Controls\nIconGlyph { glyph: Glyphs.add }", QUrl());
    std::unique_ptr<QObject> glyph(component.create());
    QVERIFY2(glyph, qPrintable(component.errorString()));
    const QFont font = glyph->property("font").value<QFont>();
    drawn_ = QRawFont::fromFont(font);
    QVERIFY(drawn_.isValid());
    QCOMPARE(drawn_.familyName(), QStringLiteral("Material Icons"));
    shipped_ = QRawFont(shippedFont, 24);
    QVERIFY(shipped_.isValid());
    QCOMPARE(shipped_.familyName(), QStringLiteral("Material Icons"));
}

void TestGlyphs::everyUsedCodePointIsInTheIconFont_data()
{
    QTest::addColumn<uint>("codePoint");
    const QString root = qEnvironmentVariable("TOLVANE_SOURCE_DIR");
    QVERIFY(!root.isEmpty());
    const auto used = usedCodePoints(root);
    int count = 0;
    for (const auto &[file, codePoints] : used) {
        for (uint cp : codePoints) {
            QTest::addRow("%s U+%04X", qPrintable(file), cp) << cp;
            ++count;
        }
    }
    // The glyph names, the drawer (its tiles come with the shell and the features) and the screens
    // of every feature were read.
    QVERIFY(used.count(QStringLiteral("app/controls/Glyphs.qml")));
    QVERIFY(used.count(QStringLiteral("app/shell/startup.cpp")));
    for (const char *folder : {"accounts/", "cashbook/", "catalogue/", "documents/", "pos/", "purchases/"}) {
        bool read = false;
        for (const auto &entry : used)
            read = read || entry.first.startsWith(QLatin1String(folder));
        QVERIFY2(read, folder);
    }
    QVERIFY(count > 60);
}

void TestGlyphs::everyUsedCodePointIsInTheIconFont()
{
    QFETCH(uint, codePoint);
    QVERIFY2(drawn_.supportsCharacter(codePoint), "not in the font IconGlyph draws with");
    QVERIFY2(shipped_.supportsCharacter(codePoint), "not in assets/fonts/MaterialIcons-Regular.ttf");
}

QTEST_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
