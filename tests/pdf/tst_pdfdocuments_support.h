/*
 * Puts a PDF held in memory into a temporary file and questions it through command-line tools, so
 * a test can check what a reader of the document would find. Every query starts a new process on
 * that path and parses its standard output; no answer is kept between calls. A tool that fails
 * gives empty output, which reaches the caller as an empty string, an empty list or a page count
 * of -1.
 */
#pragma once

// Reading PDFs back with poppler's tools: text, words with their boxes, page count, fonts.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace tolvane::test {

struct PdfWord
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    int page = 0;
    double xCenter() const { return (xMin + xMax) / 2; }
    double yCenter() const { return (yMin + yMax) / 2; }
};

inline QByteArray runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A program that cannot start, a run longer than 60 seconds and a non-zero exit code all end
    // in the same empty array.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

class PdfFile
{
public:
    explicit PdfFile(const QByteArray &bytes)
    {
        file_.open();
        file_.write(bytes);
        // Pushes the buffered bytes to the file; the tools open it by path in another process and
        // would otherwise see a truncated PDF.
        file_.flush();
    }
    QString path() const { return file_.fileName(); }

    // The text of all pages (or of page `page`), laid out as on the page, normalised (NFKC).
    QString text(int page = 0) const
    {
        QStringList args{"-layout"};
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        args << path() << "-";
        return QString::fromUtf8(runTool("pdftotext", args)).normalized(QString::NormalizationForm_KC);
    }

    int pages() const
    {
        const QString info = QString::fromUtf8(runTool("pdfinfo", {path()}));
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QString fonts() const { return QString::fromUtf8(runTool("pdffonts", {path()})); }

    QList<PdfWord> words() const
    {
        QList<PdfWord> out;
        QXmlStreamReader xml(runTool("pdftotext", {"-bbox", path(), "-"}));
        // Counted from the page elements as they are met, so the first page is 1, as in text().
        int page = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("page")) {
                ++page;
            } else if (xml.name() == QLatin1String("word")) {
                const auto a = xml.attributes();
                PdfWord w;
                w.xMin = a.value("xMin").toDouble();
                w.yMin = a.value("yMin").toDouble();
                w.xMax = a.value("xMax").toDouble();
                w.yMax = a.value("yMax").toDouble();
                w.page = page;
                // Read last, because it moves the reader on to the word's closing tag.
                w.text = xml.readElementText().normalized(QString::NormalizationForm_KC);
                out.append(w);
            }
        }
        return out;
    }

private:
    mutable QTemporaryFile file_;
};

// Keeps the order of the input and compares the whole word, case included.
inline QList<PdfWord> wordsNamed(const QList<PdfWord> &words, const QString &text)
{
    QList<PdfWord> found;
    for (const PdfWord &w : words) {
        if (w.text == text)
            found.append(w);
    }
    return found;
}

} // namespace tolvane::test
