#pragma once
// Small pieces the block and entity pages share: typing limits of their
// edit boxes, the object's name taken from a page control as an undo step,
// and the spin-edit bracket that makes a held arrow one undo step.

#include <cstdint>
#include <vector>

#include "editor/document/properties/property_edit.h"

class CEntityObj;
class CLevelObj;
class CObjPropPage;
class QWidget;

// At most limit characters can be typed into the page's edit box id.
void LimitEditText(QWidget* page, int id, int limit);

// The control's text becomes the object's name (CObjPropPage::ApplyName) as
// one undo step, which the following keystrokes into the control join while
// it keeps the focus; nothing for an empty text or a name that stays the
// same.
bool RenameFromControl(CObjPropPage& page, CLevelObj* object, int controlId);

// A spin edit's notification code: kBeginCode opens one undo step over the
// objects for the press, kEndCode closes it; true for those two (nothing
// else to do), false for a value change.
bool HandleSpinBracket(intptr_t code, const std::vector<CLevelObj*>& objects,
                       PropertyEdit::Record record = PropertyEdit::kContent);

// "Choose File" of the model and sound pages: the open dialog of the file
// kind; a name over the limit or refused by its kind is told in a message
// box and changes nothing; otherwise the entity takes the file through the
// document as one undo step. True when the entity's file changed.
bool ChooseEntityFile(CEntityObj* entity, int fileKind, size_t limit);

// Sets up a flat icon button of an entity or block page: hover colour,
// hover frame, no flat look, the icon and the tooltip of the string id.
void SetUpPageButton(QWidget* page, int id, int iconId, int tooltipId);
