#pragma once
// Inside the modes: each mode file puts its records back to their start
// values (tests reset them through ResetToolModeRecordsForTests).
void ResetNavModeRecords();
void ResetSelectModeRecord();
void ResetMoveModeRecord();
void ResetRotateModeRecord();
void ResetScaleModeRecord();
void ResetVertexEditModeRecord();
