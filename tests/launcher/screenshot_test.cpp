// Offscreen screenshots of both forms: every control where the form puts
// it, with its caption, colours and visibility.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "launcher/form_look.h"
#include "launcher/main_form.h"
#include "launcher/multiplayer_form.h"
#include "platform/ui/twips.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

// Chooses which pixel check CheckControls applies: white caption text on black, a white title
// strip, a light field or button face, a white outline with the picture inside, or only that the
// control is hidden.
enum class Look { kCaption, kFrame, kField, kButton, kShape, kHidden };

// One control the form must contain. When w is 0 only the top-left corner is compared, and for
// kHidden not even that.
struct ControlSpec {
    const char* name;
    const char* caption;  // text, title or current entry
    const char* parent;   // object name of the containing control
    int x, y, w, h;       // twips, relative to the parent; w 0: size not fixed
    Look look;
};

// processEvents lets layout and painting finish before the grab. Converting to RGB32 makes pixel()
// values comparable with Picture, which uses the same format. Setting ZIV_SCREENSHOT_DIR also
// saves the image as a PNG named after the form's objectName, which does not change what is
// returned.
QImage Shoot(QWidget& form) {
    form.show();
    QApplication::processEvents();
    QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* folder = std::getenv("ZIV_SCREENSHOT_DIR"))
        shot.save(QString::fromLocal8Bit(folder) + "/" + form.objectName() + ".png");
    return shot;
}

// Each channel must exceed 200, so slightly tinted letter pixels still count: (210, 220, 205) is
// white, (255, 255, 190) is not.
bool IsWhite(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}
// qGray weighs the channels, so (60, 60, 60) gives 60 and counts as dark, while pure blue (0, 0,
// 255) gives about 40 and counts too.
bool IsDark(QRgb p) {
    return qGray(p) < 80;
}

int Count(const QImage& shot, const QRect& area, bool (*test)(QRgb)) {
    int n = 0;
    // Clipping keeps the loops inside the image. For example, a 10 px wide area starting at x 478
    // in a 482 px shot is cut to 4 columns.
    QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += test(shot.pixel(x, y));
    return n;
}

QString TextOf(QWidget* w) {
    // Radio buttons, check boxes and push buttons all match this first cast. Widgets of any other
    // kind, such as the shapes, give an empty caption, so their specs use "".
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// The picture behind the controls, as the form paints it.
QImage Picture(const QSize& size) {
    // Painting the background alone gives the reference that shapes and bare regions are compared
    // with pixel for pixel.
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    PaintFormPicture(painter, QRect(QPoint(0, 0), size));
    return picture;
}

void CheckControls(QWidget& form, const QImage& shot, const std::vector<ControlSpec>& specs) {
    const QImage picture = Picture(form.size());
    for (const ControlSpec& spec : specs) {
        // Tags every failure below with the control's name.
        SCOPED_TRACE(spec.name);
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(spec.name));
        // ASSERT_NE returns from CheckControls only, so the remaining specs go unchecked after a
        // missing control.
        ASSERT_NE(w, nullptr);
        // Nested controls such as Option1 name their frame here rather than the form.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(spec.parent));
        EXPECT_EQ(TextOf(w), QString::fromUtf8(spec.caption));
        if (spec.w) {
            // Twips are converted to pixels by TwipsRect, and geometry is relative to the parent
            // widget.
            EXPECT_EQ(w->geometry(), plat::TwipsRect(spec.x, spec.y, spec.w, spec.h));
        } else if (spec.look != Look::kHidden) {
            EXPECT_EQ(w->pos(), plat::TwipsRect(spec.x, spec.y, 0, 0).topLeft());
        }

        // Maps the control's origin into form coordinates, because the screenshot covers the whole
        // form while positions of nested controls are relative to their parent.
        const QRect area(w->mapTo(&form, QPoint(0, 0)), w->size());
        if (spec.look == Look::kHidden) {
            EXPECT_FALSE(w->isVisible());
            continue;
        }
        EXPECT_TRUE(w->isVisible());
        switch (spec.look) {
            case Look::kCaption: {
                // White letters on black, all of them inside the control.
                EXPECT_GT(Count(shot, area, IsWhite), 15);
                // More than a third of the control must be dark, so the control has no light
                // background of its own.
                EXPECT_GT(Count(shot, area, IsDark), area.width() * area.height() / 3);
                QFontMetrics metrics(w->font());
                // The '&' only marks the mnemonic and is not drawn, so it is removed before
                // measuring. Buttons get 20 extra pixels for their indicator, and the caption must
                // still fit within the control's width.
                EXPECT_LE(metrics.horizontalAdvance(QString(spec.caption).remove('&')) +
                              (qobject_cast<QAbstractButton*>(w) ? 20 : 0),
                          area.width());
                break;
            }
            case Look::kFrame: {
                // Only the top 14 pixels, where a group box draws its title, are examined.
                const QRect title(area.left(), area.top(), area.width(), 14);
                EXPECT_GT(Count(shot, title, IsWhite), 15);
                break;
            }
            case Look::kField:
            case Look::kButton: {
                // A light face with dark text (an empty field has only the face).
                const QRect inner = area.adjusted(3, 3, -3, -3);
                EXPECT_GT(Count(shot, inner, [](QRgb p) { return qGray(p) > 150; }),
                          inner.width() * inner.height() / 2);
                // An empty caption has no text to find, so only the face check applies.
                if (*spec.caption) {
                    EXPECT_GT(Count(shot, inner, IsDark), 4);
                }
                break;
            }
            case Look::kShape: {
                // A white outline; inside, the picture shows through.
                EXPECT_TRUE(IsWhite(shot.pixel(area.topLeft())));
                EXPECT_TRUE(IsWhite(shot.pixel(area.bottomRight())));
                const QPoint inside = area.topLeft() + QPoint(3, 3);
                EXPECT_EQ(shot.pixel(inside), picture.pixel(inside));
                break;
            }
            case Look::kHidden:
                break;
        }
    }
}

// Where no control stands, the screenshot is the form's picture.
void CheckBareRegion(const QImage& shot, const QRect& region) {
    // Any drawn pixel, even one differing by a single channel value, fails the check.
    const QImage picture = Picture(shot.size());
    int differing = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            differing += shot.pixel(x, y) != picture.pixel(x, y);
    EXPECT_EQ(differing, 0) << "something is drawn in the bare region";
}

}  // namespace

using Screenshot = LauncherTest;

TEST_F(Screenshot, MainForm) {
    Form1 form(*launcher);
    const QImage shot = Shoot(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Strivon - Portiva"));
    // The grabbed client area must be exactly this pixel size.
    EXPECT_EQ(shot.size(), QSize(482, 420));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());

    // Frame3 is hidden yet still has its geometry compared because its w is nonzero, while the
    // hidden Combo2, Command7 and Command8 skip that check.
    CheckControls(form, shot,
                  {
                      {"Frame1", "Video Resolution ", "Form1", 3600, 240, 3255, 1935, Look::kFrame},
                      {"Option1", "640 x 480", "Frame1", 360, 360, 0, 0, Look::kCaption},
                      {"Option2", "800 x 600", "Frame1", 360, 720, 0, 0, Look::kCaption},
                      {"Option3", "1024 x 768", "Frame1", 360, 1080, 0, 0, Look::kCaption},
                      {"Check1", "256 Color Pannels", "Form1", 3960, 1800, 1815, 255, Look::kCaption},
                      {"Frame2", "Graphics Options", "Form1", 3600, 2280, 3255, 855, Look::kFrame},
                      {"Combo1", "16 Bits - Colors", "Frame2", 360, 360, 2535, 315, Look::kField},
                      {"Frame4", "Language ", "Form1", 3600, 3240, 3255, 975, Look::kFrame},
                      {"Combo3", "English", "Frame4", 360, 360, 2415, 315, Look::kField},
                      {"Command1", "&Start", "Form1", 600, 5640, 1815, 375, Look::kButton},
                      {"Command3", "&Multiplayer", "Form1", 2760, 5640, 1815, 375, Look::kButton},
                      {"Command2", "E&xit", "Form1", 4920, 5640, 1815, 375, Look::kButton},
                      {"Frame3", "Video Card ", "Form1", 120, 840, 2415, 1215, Look::kHidden},
                      {"Combo2", "Good Card  (32 Mb - 64 Mb)", "Frame3", 0, 0, 0, 0, Look::kHidden},
                      {"Command7", "Save", "Form1", 0, 0, 0, 0, Look::kHidden},
                      {"Command8", "Load", "Form1", 0, 0, 0, 0, Look::kHidden},
                  });
    // The option chosen, the box unchecked, the lists' entries.
    EXPECT_TRUE(form.Option1->isChecked());
    EXPECT_FALSE(form.Check1->isChecked());
    // Collects every entry of a list, hidden or not, so the entries can be compared in order.
    auto entries = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    };
    EXPECT_EQ(entries(form.Combo1), (QStringList{"16 Bits - Colors", "32 Bits - Colors"}));
    EXPECT_EQ(entries(form.Combo2), (QStringList{"Good Card  (32 Mb - 64 Mb)", "Old Card (8 Mb - 16 MB)  ",
                                                 "Weak Card (Software Render)"}));
    EXPECT_EQ(entries(form.Combo3),
              (QStringList{"English", QString::fromUtf8("Portugu\xC3\xAAs"), "Deutsch"}));
    EXPECT_FALSE(form.Combo1->isEditable());
    EXPECT_FALSE(form.Combo3->isEditable());

    // The hidden video-card frame leaves the picture bare, as does the
    // strip below the frames.
    CheckBareRegion(shot, plat::TwipsRect(120, 840, 2415, 1215));
    CheckBareRegion(shot, QRect(0, 290, 482, 80));
}

TEST_F(Screenshot, MultiplayerForm) {
    // The address file is written first so the opened form loads these names and numbers and the
    // checked box, which are the captions the specs below expect.
    Write("IP.INI", "10\r\n0\r\n0\r\n7\r\n1\r\n\"Host\"\r\n\"Guest\"\r\n");
    Form1 main(*launcher);
    main.show();
    // The form is reached through the main form's button, the same way a player opens it.
    main.Command3->click();
    Form2* form = main.multiplayerForm();
    ASSERT_NE(form, nullptr);
    const QImage shot = Shoot(*form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Multiplayer "));
    EXPECT_EQ(shot.size(), QSize(478, 420));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());  // fixed border
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    EXPECT_TRUE(main.isVisible());

    CheckControls(*form, shot,
                  {
                      {"Shape1", "", "Form2", 3840, 600, 2895, 1095, Look::kShape},
                      {"Label2", "Server - Player name:", "Form2", 3960, 720, 2055, 255, Look::kCaption},
                      {"Text2", "Host", "Form2", 3960, 1080, 2535, 285, Look::kField},
                      {"Shape2", "", "Form2", 3840, 1920, 2775, 2055, Look::kShape},
                      {"Label1", "Client - Player name:", "Form2", 3960, 2040, 2175, 255, Look::kCaption},
                      {"Text1", "Guest", "Form2", 3960, 2400, 2535, 285, Look::kField},
                      {"Check1", "Search for Server IP", "Form2", 3960, 3000, 2055, 255, Look::kCaption},
                      {"Text3", "10", "Form2", 3960, 3480, 495, 285, Look::kField},
                      {"Text4", "0", "Form2", 4560, 3480, 495, 285, Look::kField},
                      {"Text5", "0", "Form2", 5160, 3480, 495, 285, Look::kField},
                      {"Text6", "7", "Form2", 5760, 3480, 495, 285, Look::kField},
                      {"Command5", "&Server", "Form2", 600, 5640, 1815, 375, Look::kButton},
                      {"Command4", "&Client", "Form2", 2760, 5640, 1815, 375, Look::kButton},
                      {"Command1", "E&xit", "Form2", 4920, 5640, 1815, 375, Look::kButton},
                      {"Command2", "Save", "Form2", 0, 0, 0, 0, Look::kHidden},
                      {"Command3", "Load", "Form2", 0, 0, 0, 0, Look::kHidden},
                  });
    EXPECT_TRUE(form->Check1->isChecked());
    // The left part of the form, where no control stands, must be the bare picture.
    CheckBareRegion(shot, QRect(0, 0, 250, 370));
}
