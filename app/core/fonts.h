#pragma once

// The fonts built into the program (:/assets/fonts/*.ttf): the window, the tickets and the PDF
// documents all draw with them, and each is registered with the font database once per process.

#include <QStringList>

namespace tolvane {

// Registers every built-in font on the first call (from any thread; later calls wait for it and
// then only answer). The resource paths of the files that could not be loaded; empty when all
// were.
QStringList loadBuiltInFonts();

} // namespace tolvane
