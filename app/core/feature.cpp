/*
 * Scans the sections in insertion order, giving an empty list for a place without any.
 */
#include "app/core/feature.h"

namespace tolvane {

QStringList Sections::pages(const QString &place) const
{
    QStringList found;
    for (const Section &section : sections_) {
        if (section.place == place)
            found.append(section.page.toString());
    }
    return found;
}

} // namespace tolvane
