/*
 * Shrinks a memory block inward to large-page borders and hands that span to madvise, where the
 * platform offers MADV_HUGEPAGE.
 */
#include "database/largepages.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace tolvane {

void adviseLargePages(void *room, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr large = largePageSize;
    if (bytes < 2 * large)
        return;
    // Room at 3 MB, 5 MB long: begin 4 MB, end 8 MB.
    const quintptr begin = (reinterpret_cast<quintptr>(room) + large - 1) & ~(large - 1);
    const quintptr end = (reinterpret_cast<quintptr>(room) + bytes) & ~(large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), std::size_t(end - begin), MADV_HUGEPAGE);
#else
    Q_UNUSED(room);
    Q_UNUSED(bytes);
#endif
}

} // namespace tolvane
