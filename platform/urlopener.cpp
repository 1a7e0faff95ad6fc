/*
 * Opens a link with the desktop's default handler; an invalid URL returns false before the
 * platform is asked.
 */
#include "platform/urlopener.h"

#include <QDesktopServices>

namespace tolvane {

namespace {

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override { return url.isValid() && QDesktopServices::openUrl(url); }
};

} // namespace

std::unique_ptr<UrlOpener> makeSystemUrlOpener()
{
    return std::make_unique<DesktopUrlOpener>();
}

} // namespace tolvane
