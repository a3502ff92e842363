#pragma once
// What the outside fill says when its flood from outside the level reaches a
// leaf with an entity in it.

// Counts the leak as a compile warning and logs it, unless -quiet, and only
// for the first leak of the run unless -verbose: " \nWARNING W091: Region
// disaligned!\n" when the flood's start leaf itself holds an entity, else
// " \nWARNING W090: Region leaking!\n", which only -verbose shows.
void ReportLeak(bool startLeafOccupied);
