#pragma once
// Colour scheme files (".col"): the 27 editor colours as text, one line per
// row of the colour table, "<key name> = <red> <green> <blue>". Reading
// takes from any text the first "<key name> =" of each row followed by three
// integers; rows the file does not name keep their colours.

#include <string>

// Reads a scheme into the editor colour table; the number of rows whose
// colour changed, -1 when the file cannot be read. Nothing is shown.
int ImportColorSchemeFrom(const std::string& path);
// Writes the table; false when the file cannot be written (the old file
// then stays).
bool ExportColorSchemeTo(const std::string& path);

// The Colors page's buttons: the open dialog of colour schemes in the
// program folder, then ImportColorSchemeFrom, and when a colour changed the
// change is made visible in the views. Nothing on Cancel or a bad file.
void ImportColorScheme();
// The save dialog, then ExportColorSchemeTo; failures are silent.
void ExportColorScheme();
