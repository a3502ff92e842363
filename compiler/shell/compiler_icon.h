#pragma once
// The compiler's window icon (icon 102), in a big and a small size.
#include <QIcon>

QIcon CompilerIcon();
