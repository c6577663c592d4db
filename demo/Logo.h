// The program's logo, drawn at run time so that no artwork file is needed.
#pragma once

#include <QPixmap>

namespace orb {

// A 188 x 80 picture on a transparent background: a histogram under a bell
// curve beside the library's name.
QPixmap DrawLogo();

}  // namespace orb
