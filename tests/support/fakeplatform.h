#pragma once

#include "platform/filedialogs.h"
#include "platform/share.h"
#include "platform/urlopener.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <deque>

namespace tolvane::test {

// File dialogs that answer from a queue at once: a path, or nothing (cancelled). They record
// what was asked.
class FakeFileDialogs : public FileDialogs
{
public:
    void pickFileToOpen(const QString &title, const QStringList &extensions, Done done) override
    {
        asked << QStringLiteral("open|%1|%2").arg(title, extensions.join(QLatin1Char(',')));
        done(next());
    }
    void pickFileToSave(const QString &title, const QString &suggestedName, Done done) override
    {
        asked << QStringLiteral("save|%1|%2").arg(title, suggestedName);
        done(next());
    }

    std::deque<std::optional<QString>> answers;
    QStringList asked;

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records each shared file and its text; answers `outcome`, with `error` when it is Failed.
class FakeShare : public Share
{
public:
    void shareFile(const QString &path, const QString &text, Done done) override
    {
        shared << path;
        texts << text;
        done(outcome, outcome == Outcome::Failed ? error : QString());
    }
    QStringList shared;
    QStringList texts;
    Outcome outcome = Outcome::Shared;
    QString error = QStringLiteral("cannot write backup.tolvane: No space left on device");
};

// Records each URL; answers `result`.
class FakeUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return result;
    }
    QList<QUrl> opened;
    bool result = true;
};

} // namespace tolvane::test
