#include "app/core/feature.h"

namespace tolvane {

QList<QUrl> Sections::pages(const QString &place) const
{
    QList<QUrl> found;
    for (const Section &section : sections_) {
        if (section.place == place)
            found.append(section.page);
    }
    return found;
}

} // namespace tolvane
