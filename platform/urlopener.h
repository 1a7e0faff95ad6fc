#pragma once

#include <QUrl>

#include <memory>

namespace tolvane {

// Opens a URL with its default handler (the browser for https).
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // false when the platform reports that it could not open the URL.
    virtual bool openUrl(const QUrl &url) = 0;
};

std::unique_ptr<UrlOpener> makeSystemUrlOpener();

} // namespace tolvane
