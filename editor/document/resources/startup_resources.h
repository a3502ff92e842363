#pragma once
// The resource configuration of start-up: the editor data archive ZIVS.DAT,
// the ordered source list of the resource search path and the options file.
// Start-up has loaded the settings and set the program folder (and made it
// the current folder) before; exit clears it all after saving the settings.

// Opens ZIVS.DAT beside the program, makes the configured folders absolute
// below the program folder (creating the work folder when it is missing),
// builds the sources in the order "[work]", "[models]", "[lvcs]",
// "[terrains]", "[sprites]", "[sounds]", "[prefabs]", "[wads]", "[template]",
// "[data]", "[data2]", "[kva]", "[bin]", "[root]", and reads options.scr in
// between (its folders decide the later sources). Also points the level
// model's file services here. False, after message 61350 naming ZIVS.DAT,
// when the archive is missing, unreadable or empty: start-up then ends; the
// list is built all the same.
bool InitResourceFolders();
// Deletes the sources and the data archive.
void ClearResourceFolders();
