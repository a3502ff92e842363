#pragma once
// Constructive solid geometry for one entity and hull: every brush face is cut
// by every other brush whose box it touches and the fragments inside another
// brush are thrown away, so that only faces between solid and non-solid space
// remain; faces of see-through brushes are doubled so that both sides can be
// seen. The survivors are grouped by working plane (merging coplanar faces as
// they arrive) into the PlaneFaceList chain that the tree builder takes.
#include "compiler/core/geometry/brushes/brush.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"

// Full CSG of the brush list. Counts the brushes in ProgressCount (the block
// count in ProgressTotal) and logs "." every 60 brushes; with showOk logs
// " ok" at the end. The caller owns the returned chain (FreePlaneFaceLists);
// the brushes are not changed.
PlaneFaceList* CsgEntityBlocks(const BlockList* list, bool showOk);

// The same without cutting the brushes against each other (the faces of
// detail brushes): every face of every brush, doubled for see-through
// brushes, grouped by plane.
PlaneFaceList* CollectEntityBlockFaces(const BlockList* list, bool showOk);
