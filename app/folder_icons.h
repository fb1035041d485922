#pragma once
// The icons of a directory list box: an open folder for the opened directory
// and the ones above it, a closed folder for the ones below. Drawn, not
// taken from the style, so that the two are plainly unlike at every scale.

#include <QIcon>

namespace app {

enum class Folder { closed, open };

QIcon folder_icon(Folder kind);

}  // namespace app
