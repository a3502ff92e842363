/*
 * Draws one texture thumbnail with its caption in a small dialog and turns presses on the
 * thumbnail into cell actions. The viewer renders the texture's display pixels, or zero bytes when
 * there are none, and posts each press to its cell with the screen point packed into the message.
 * The cell unpacks the point in OnMessage and dispatches it to the virtual press handlers, which
 * the Object and Texture cells override. SetItem stores a pointer to a texture variable rather
 * than the texture, so Refresh and TimerStep read whatever the variable holds at that moment.
 * PlaceChildren centres the viewer and caption on creation and on every resize.
 */
#include "editor/ui/pages/preview_cell.h"

#include <strings.h>

#include <QResizeEvent>
#include <cstring>

#include "editor/document/textures/tex_image.h"
#include "editor/document/textures/texture.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/ziv_doc.h"
#include "level/blocks/face_surface.h"
#include "level/objects/level_object.h"
#include "level/services/level_state.h"
#include "level/services/material_entry.h"
#include "platform/ui/dialog_controls.h"

namespace {

// A screen point as the cell's messages carry it.
intptr_t PackPoint(const QPoint& screen) {
    // x goes in the high 16 bits and y in the low 16 bits, each truncated to 16 bits. For example,
    // (3, -1) packs as 0x0003FFFF.
    return intptr_t((uint32_t(uint16_t(screen.x())) << 16) | uint16_t(screen.y()));
}

// The int16_t casts restore the sign, so 0x0003FFFF unpacks to x 3, y -1. Coordinates outside
// -32768..32767 wrap.
void UnpackPoint(intptr_t packed, int& x, int& y) {
    x = int16_t(uint16_t(uint32_t(packed) >> 16));
    y = int16_t(uint16_t(uint32_t(packed) & 0xFFFF));
}

// The thumbnail's size is the width and height GetDisplayFormat reports. Its bit count is read and
// dropped.
QSize DisplaySize() {
    int width = 0, height = 0, bits = 0;
    GetDisplayFormat(&width, &height, &bits);
    return QSize(width, height);
}

}  // namespace

CCellViewer::CCellViewer(CPreviewCell& cell) : cell_(cell) {}

void CCellViewer::RenderImage(ViewerImage& image) {
    // Without a buffer or with no rows there is nothing to write into.
    if (!image.pixels || image.height <= 0) return;
    const CTexture* texture = cell_.Texture();
    const QSize display = DisplaySize();
    // Without a texture or its display pixels, the whole buffer (rowBytes times height) is zeroed,
    // so no earlier thumbnail stays visible.
    if (!texture || !texture->DisplayPixels()) {
        std::memset(image.pixels, 0, size_t(image.rowBytes) * size_t(image.height));
        return;
    }
    // The texture's display pixels, sized by the display format, are copied into the viewer's
    // image.
    BlitToDisplay(true, image.pixels, image.rowBytes, image.width, image.height, texture->DisplayPixels(),
                  DisplayRowBytes(), display.width(), display.height(), 2);
}

void CCellViewer::PostToCell(unsigned message, int x, int y) {
    // The point is converted from viewer to screen coordinates before packing, so every cell
    // handler receives a screen point. The Texture cell hands that point straight to the texture
    // menu.
    cell_.Port()->Post(message, 0, PackPoint(mapToGlobal(QPoint(x, y))));
}

void CCellViewer::HandleLButtonDown(int x, int y) {
    PostToCell(kCellLeftPress, x, y);
}

void CCellViewer::HandleLButtonDblClk(int x, int y) {
    PostToCell(kCellDoubleClick, x, y);
}

void CCellViewer::HandleRButtonDown(int x, int y) {
    PostToCell(kCellRightPress, x, y);
}

CPreviewCell::CPreviewCell(QWidget* parent) : plat::DialogBase(MakeTemplate(), parent) {}

// The dialog is 80 by 62 units. The caption is an 8-unit centred strip at y 52. The text control
// has zero size and no WS_VISIBLE.
plat::DialogTemplate CPreviewCell::MakeTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = kPreviewCellDialogId;
    t.cx = 80;
    t.cy = 62;
    t.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    t.controls = {
        {kStaticClass, kPreviewCellCaption, "", 0, 52, 80, 8, WS_CHILD | WS_VISIBLE | SS_CENTER},
        {kStaticClass, kPreviewCellText, "", 0, 0, 0, 0, WS_CHILD | SS_LEFT},
    };
    return t;
}

bool CPreviewCell::OnInitDialog() {
    plat::DialogBase::OnInitDialog();
    // The viewer exists only from here on, which is why Refresh, TimerStep and PlaceChildren check
    // viewer_. It is created at (2, 2) with the display size, then PlaceChildren moves it to the
    // centre.
    viewer_ = new CCellViewer(*this);
    const QSize display = DisplaySize();
    viewer_->Create(this, QRect(QPoint(2, 2), display), 0, plat::WS_CHILD | plat::WS_VISIBLE);
    PlaceChildren();
    return true;
}

void CPreviewCell::SetItem(CTexture* const* variable, CTextureSet* set) {
    variable_ = variable;
    set_ = set;
    // Runs straight away so the caption and thumbnail match the new variable.
    Refresh();
}

void CPreviewCell::Refresh() {
    const CTexture* texture = Texture();
    // The caption is emptied when the variable holds no texture.
    plat::SetDlgItemText(this, kPreviewCellCaption, texture ? texture->GetName() : "");
    if (viewer_) {
        viewer_->UpdateDib(true);
        viewer_->RedrawImage();
    }
}

void CPreviewCell::TimerStep(int tick) {
    CTexture* texture = Texture();
    // Only textures whose frameMarker is not kFramePlain are stepped, and a repaint follows only
    // when Advance reports a step. Advance still runs when there is no viewer yet.
    if (texture && texture->frameMarker != kFramePlain && texture->Advance(tick) && viewer_) {
        viewer_->UpdateDib(true);
        viewer_->RedrawImage();
    }
}

void CPreviewCell::OnMessage(const plat::Message& message) {
    int x = 0, y = 0;
    // The point is unpacked for every message, though only the three press ids use it. Other
    // messages go to the base dialog unchanged.
    UnpackPoint(message.lParam, x, y);
    switch (message.id) {
        case kCellLeftPress:
            OnLeftPress(x, y);
            break;
        case kCellDoubleClick:
            OnDoubleClick(x, y);
            break;
        case kCellRightPress:
            OnRightPress(x, y);
            break;
        default:
            plat::DialogBase::OnMessage(message);
    }
}

void CPreviewCell::resizeEvent(QResizeEvent* event) {
    plat::DialogBase::resizeEvent(event);
    PlaceChildren();
}

// The thumbnail centred across, and together with the caption under it
// centred down the cell.
void CPreviewCell::PlaceChildren() {
    QWidget* caption = GetDlgItem(kPreviewCellCaption);
    // Before OnInitDialog there is no viewer, so an early resize does nothing.
    if (!viewer_ || !caption) return;
    const QSize display = DisplaySize();
    const int captionHeight = caption->height();
    // Example: a 120x100 cell, a 64x64 display and a 10-pixel caption give x = (120-64)/2 = 28 and
    // y = (100-64-10-2)/2 = 12. The caption then sits at y 12+64+2 = 78. The 2 is the gap between
    // the thumbnail and the caption.
    const int x = (width() - display.width()) / 2;
    const int y = (height() - display.height() - captionHeight - 2) / 2;
    viewer_->move(x, y);
    caption->setGeometry(0, y + display.height() + 2, width(), captionHeight);
}

// The press point is not used.
void CObjectCell::OnLeftPress(int, int) {
    PickUpMaterial(Texture());
}

void CTextureCell::OnDoubleClick(int, int) {
    if (CTexture* texture = Texture()) ApplyTexture(texture);
}

void CTextureCell::OnRightPress(int x, int y) {
    ShowTextureMenu(x, y, nullptr, Texture());
}

void PickUpMaterial(CTexture* texture) {
    CZIVDoc* doc = ZivDocument();
    // Without a document or a texture nothing happens, not even the selection.
    if (!doc || !texture) return;
    // The texture becomes current even when the checks below store no material.
    SelectTexture(texture);
    CLevelObj* object = gLevelState.currentObject;
    if (!object) return;
    const CSurface* surface = object->GetFaceSurface(-1);
    // Names compare without regard to case, so a face texture named in another case still matches.
    if (!surface || strcasecmp(surface->textureName, texture->GetName()) != 0) return;
    CMaterialEntry record;
    // Each copy is bounded by the size of the field it fills.
    CopyNameField(record.key, texture->GetName(), sizeof record.key);
    record.apply.Init(texture->GetName());
    CopyNameField(record.apply.name, texture->GetName(), sizeof record.apply.name);
    object->GetFaceShading(record.apply.ambient, record.apply.albedo, record.apply.flags, -1);
    // The offsets come back as ints and are stored as floats in the record.
    int xOffset = 0, yOffset = 0;
    object->GetFaceMapping(xOffset, yOffset, record.apply.xScale, record.apply.yScale, record.apply.angle,
                           -1);
    record.apply.xOffset = float(xOffset);
    record.apply.yOffset = float(yOffset);
    // The record is keyed by the texture's name and carries the face's shading and mapping.
    doc->SetMaterial(record);
}
