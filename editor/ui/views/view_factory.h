#pragma once
// Opening a view of a kind, the way a child frame opens one.

#include <cstdint>

class CZIVViewWidget;
class QWidget;

// A new view of the kind (1 top, 2 side, 4 front, 8 3-D) in the parent,
// created and initially updated; null for another kind.
CZIVViewWidget* CreateZivView(int32_t kind, QWidget* parent = nullptr);
