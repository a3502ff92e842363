// The Object Properties pages edit only the object they show, in the editor
// with the sample level open: a field left by a change of the selection
// (a click in the top view or in the Objects tree) gives nothing to the
// object selected next, and what was typed into it lands on the object the
// page showed as one undo step; when the shown object leaves the tree the
// window follows the selection, and nothing typed reaches another object.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/action_page.h"
#include "editor/ui/pages/light_page.h"
#include "editor/ui/pages/model_page.h"
#include "editor/ui/pages/position_page.h"
#include "editor/ui/pages/skills_page.h"
#include "editor/ui/pages/sound_page.h"
#include "editor/ui/pages/surface_texture_page.h"
#include "level/blocks/block_object.h"
#include "level/editing/undo_actions.h"
#include "level/editing/undo_stack.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"
#include "level/math/angles.h"
#include "level/objects/object_types.h"
#include "platform/ui/message_box.h"
#include "tests/editor/ui/pages/page_app_fixture.h"

namespace {

using page_test::Pump;

constexpr unsigned kCmdEditUndo = 57643;
constexpr unsigned kCmdEditCut = 57635;
constexpr unsigned kCmdDelete = 32811;
constexpr unsigned kCmdHollowBlock = 32814;
constexpr unsigned kCmdCsgSubtract = 32815;
constexpr unsigned kCmdFileNew = 57600;

class ShownObjectAppTest : public page_test::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        room_ = static_cast<CGroupObj*>(Find([](CLevelObj* o) { return std::string(o->name) == "room1"; }));
        ASSERT_NE(room_, nullptr);
        // The sample's first room: floor, ceiling, light, three crates.
        ASSERT_EQ(room_->children.size(), 6u);
        floor_ = room_->children[0];
        ceiling_ = room_->children[1];
        crate_ = room_->children[3];
        otherCrate_ = room_->children[4];
        lastCrate_ = room_->children[5];
        for (CLevelObj* block : {floor_, ceiling_, crate_, otherCrate_, lastCrate_})
            ASSERT_EQ(block->type, OBJ_BLOCK);
        ASSERT_EQ(room_->children[2]->type, OBJ_LIGHT);
    }
    template <class Entity>
    Entity* AddEntity(uint32_t type) {
        auto* entity = static_cast<Entity*>(CLevelObj::Create(type));
        EXPECT_TRUE(doc->InsertObject(entity, room_));
        return entity;
    }
    // What the read gives for every object of the room, in order.
    std::vector<double> Snapshot(const std::function<double(CLevelObj*)>& read) const {
        std::vector<double> values;
        for (CLevelObj* object : room_->children) values.push_back(read(object));
        return values;
    }
    size_t IndexInRoom(const CLevelObj* object) const {
        for (size_t i = 0; i < room_->children.size(); ++i)
            if (room_->children[i] == object) return i;
        ADD_FAILURE() << "not in the room";
        return 0;
    }
    // Every page of the window shows the document's properties object, and
    // with none (and no multiple selection) there is no tab.
    static void ExpectWindowFollowsTheSelection() {
        CObjectPropertiesWnd* window = Window();
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < window->PageCount(); ++i) {
            if (!window->PageAt(i)->isHidden()) {
                EXPECT_EQ(window->PageAt(i)->Object(), gSelection.propertiesObject);
            }
        }
        if (!gSelection.propertiesObject && !gLevelState.multipleSelection) {
            EXPECT_TRUE(window->TabTexts().empty());
        }
    }

    CGroupObj* room_ = nullptr;
    CLevelObj* floor_ = nullptr;
    CLevelObj* ceiling_ = nullptr;
    CLevelObj* crate_ = nullptr;
    CLevelObj* otherCrate_ = nullptr;
    CLevelObj* lastCrate_ = nullptr;
};

double X(CLevelObj* o) {
    return o->GetPosition()->x;
}
double FaceXOffset(CLevelObj* o) {
    return o->type == OBJ_BLOCK ? static_cast<CBlockObj*>(o)->surfaces[0].xOffset : 0;
}
double Range(CLevelObj* o) {
    return o->type == OBJ_LIGHT ? static_cast<CLightEntity*>(o)->range : 0;
}
double Volume(CLevelObj* o) {
    return o->type == OBJ_SOUND ? static_cast<CSoundEntity*>(o)->volume : 0;
}
double Ambient(CLevelObj* o) {
    auto* model = dynamic_cast<CModelEntity*>(o);
    return model ? model->ambient : 0;
}
double FirstSkill(CLevelObj* o) {
    auto* model = dynamic_cast<CModelEntity*>(o);
    return model ? model->skills[0] : 0;
}

enum class Change { kViewClick, kTreeClick, kTreeDoubleClick };

TEST_F(ShownObjectAppTest, AFieldLeftByASelectionChangeBelongsToTheObjectItShowed) {
    auto* light = room_->children[2];
    static_cast<CLightEntity*>(light)->range = 300;
    auto* otherLight = AddEntity<CLightEntity>(OBJ_LIGHT);
    otherLight->range = 500;
    auto* sound = AddEntity<CSoundEntity>(OBJ_SOUND);
    auto* otherSound = AddEntity<CSoundEntity>(OBJ_SOUND);
    sound->volume = 10;
    otherSound->volume = 60;
    auto* model = AddEntity<CModelEntity>(OBJ_MODEL);
    auto* otherModel = AddEntity<CModelEntity>(OBJ_MODEL);
    otherModel->ambient = 20;
    otherModel->skills[0] = 9;

    struct Case {
        const char* what;
        CLevelObj* shown;
        CLevelObj* next;  // null: whatever the click in the view selects
        Change change;
        // The window system moves the focus to the main frame before the
        // click arrives (else after it).
        bool focusFirst;
        int tab;
        std::function<CSpinEditBase*()> field;
        double (*read)(CLevelObj*);
        const char* typed;
    };
    auto position = [] {
        return PageOf<CPositionPage>(CPositionPage::kTemplateId)->Spin(CPositionPage::kPositionX);
    };
    const Case cases[] = {
        {"position x", crate_, nullptr, Change::kViewClick, false, 2, position, &X, "40"},
        {"position x", crate_, nullptr, Change::kViewClick, true, 2, position, &X, "40"},
        {"position x", crate_, ceiling_, Change::kTreeDoubleClick, false, 2, position, &X, "40"},
        {"face x offset", crate_, nullptr, Change::kViewClick, false, 1,
         [] { return PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId)->Spin(1); }, &FaceXOffset,
         "12"},
        {"light range", light, otherLight, Change::kTreeDoubleClick, false, 0,
         [] { return static_cast<CSpinEditBase*>(PageOf<CLightPage>(CLightPage::kTemplateId)->RangeSpin()); },
         &Range, "420"},
        {"sound volume", sound, otherSound, Change::kTreeClick, false, 0,
         [] {
             return static_cast<CSpinEditBase*>(
                 PageOf<CSoundPage>(CSoundPage::kTemplateId)->Spin(CSoundPage::kVolumeSpin));
         },
         &Volume, "35"},
        {"model ambient", model, otherModel, Change::kTreeDoubleClick, true, 0,
         [] {
             return static_cast<CSpinEditBase*>(
                 PageOf<CModelPage>(CModelPage::kTemplateId)->Spin(CModelPage::kAmbientSpin));
         },
         &Ambient, "7"},
        {"skill 1", model, otherModel, Change::kTreeClick, false, 1,
         [] {
             return static_cast<CSpinEditBase*>(
                 PageOf<CActionPage>(CActionPage::kTemplateId)->Skills()->Spin(0));
         },
         &FirstSkill, "3"},
    };
    for (const Case& c : cases) {
        for (bool typing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (typing ? ", typed" : ", untouched"));
            ShowPagesOf(c.shown);
            ClickTab(c.tab);
            CSpinEditBase* spin = c.field();
            ASSERT_NE(spin, nullptr);
            ASSERT_TRUE(spin->isVisible());
            // Clicked into, and typed into or not.
            testing_support::FocusWidget(spin->Field());
            if (typing) TypeIntoSpin(spin, c.typed);
            std::vector<double> expected = Snapshot(c.read);
            const double before = c.read(c.shown);
            if (typing) expected[IndexInRoom(c.shown)] = std::stod(c.typed);
            const int steps = GetUndoStepCount();

            if (c.focusFirst) ActivateMainFrame();
            switch (c.change) {
                case Change::kViewClick:
                    // Open floor of the room, away from the crates and the light.
                    ClickInTopView(CVec3(-120, -190, 0));
                    break;
                case Change::kTreeClick:
                    ClickInTree(c.next, false);
                    break;
                case Change::kTreeDoubleClick:
                    ClickInTree(c.next, true);
                    break;
            }
            Pump(30);
            ASSERT_NE(gSelection.propertiesObject, c.shown) << "the selection moved on";
            EXPECT_EQ(gSelection.propertiesObject, c.next ? c.next : gLevelState.currentObject);
            EXPECT_NE(gSelection.propertiesObject, nullptr);
            EXPECT_EQ(Snapshot(c.read), expected);
            EXPECT_EQ(GetUndoStepCount(), steps + (typing ? 1 : 0));
            ExpectWindowFollowsTheSelection();
            if (typing) {
                ASSERT_EQ(Undo(), 1);
                EXPECT_EQ(c.read(c.shown), before) << "one step takes it back";
            }
        }
    }
}

// A field shows a stored value rounded to thousandths, an angle folded into
// 0..360 (a turn of -0.000002 degrees reads 360, the top of its wrapping
// range), and a volume beyond its range as it is: clicked into but left as
// shown, it gives its object nothing when the selection changes, and a typed
// angle changes that angle alone.
TEST_F(ShownObjectAppTest, AValueLeftAsShownKeepsTheStoredValueWhenTheSelectionChanges) {
    const CVec3 turn(1.5707965f, -0.2617994f, -4.2166981e-08f);  // 90, -15, -0.0000024 degrees
    for (CSurface& face : static_cast<CBlockObj*>(crate_)->surfaces) {
        face.rotation = -15.0f;
        face.xScale = 0.12345f;
        face.ambient = 0.5678f;
    }
    // A start position turns (as the sample's do).
    auto* start = AddEntity<CStartEntity>(OBJ_START);
    ASSERT_TRUE(doc->RotateObject(start, turn));
    auto* model = AddEntity<CModelEntity>(OBJ_MODEL);
    model->ambient = 0.1234f;
    model->skills[0] = 2.0005f;
    auto* sound = AddEntity<CSoundEntity>(OBJ_SOUND);
    sound->volume = 150;

    // The tab of that caption.
    const auto TabOf = [](const char* caption) {
        const std::vector<std::string> tabs = Window()->TabTexts();
        for (size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i] == caption) return int(i);
        ADD_FAILURE() << "no tab " << caption << " of " << testing::PrintToString(tabs);
        return 0;
    };
    const auto rotation = [](CLevelObj* o) {
        const CVec3 r = *o->GetRotation();
        return std::vector<double>{r.x, r.y, r.z};
    };
    const auto faces = [](CLevelObj* o) {
        std::vector<double> values;
        for (const CSurface& face : static_cast<CBlockObj*>(o)->surfaces)
            values.insert(values.end(), {face.rotation, face.xScale, face.ambient});
        return values;
    };
    const auto positionSpin = [](int id) {
        return [id] { return PageOf<CPositionPage>(CPositionPage::kTemplateId)->Spin(id); };
    };
    struct Case {
        const char* what;
        CLevelObj* shown;
        const char* tab;
        std::function<CSpinEditBase*()> field;
        std::function<std::vector<double>(CLevelObj*)> read;
    };
    const Case cases[] = {
        {"rotation z", start, "position", positionSpin(CPositionPage::kRotationX + 2), rotation},
        {"rotation y", start, "position", positionSpin(CPositionPage::kRotationX + 1), rotation},
        {"face angle", crate_, "surface",
         [] { return PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId)->Spin(5); }, faces},
        {"face x scale", crate_, "surface",
         [] { return PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId)->Spin(3); }, faces},
        {"model ambient", model, "properties",
         [] {
             return static_cast<CSpinEditBase*>(
                 PageOf<CModelPage>(CModelPage::kTemplateId)->Spin(CModelPage::kAmbientSpin));
         },
         [](CLevelObj* o) { return std::vector<double>{static_cast<CModelEntity*>(o)->ambient}; }},
        {"skill 1", model, "behaviour",
         [] {
             return static_cast<CSpinEditBase*>(
                 PageOf<CActionPage>(CActionPage::kTemplateId)->Skills()->Spin(0));
         },
         [](CLevelObj* o) { return std::vector<double>{static_cast<CModelEntity*>(o)->skills[0]}; }},
        {"sound volume", sound, "properties",
         [] {
             return static_cast<CSpinEditBase*>(
                 PageOf<CSoundPage>(CSoundPage::kTemplateId)->Spin(CSoundPage::kVolumeSpin));
         },
         [](CLevelObj* o) { return std::vector<double>{double(static_cast<CSoundEntity*>(o)->volume)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> before = c.read(c.shown);
        const int steps = GetUndoStepCount();
        ShowPagesOf(c.shown);
        ClickTab(TabOf(c.tab));
        CSpinEditBase* spin = c.field();
        ASSERT_NE(spin, nullptr);
        ASSERT_TRUE(spin->isVisible());
        ASSERT_TRUE(spin->isEnabled());
        testing_support::FocusWidget(spin->Field());
        ClickInTree(floor_, false);
        ASSERT_EQ(gSelection.propertiesObject, floor_);
        EXPECT_EQ(c.read(c.shown), before);
        EXPECT_EQ(GetUndoStepCount(), steps);
    }

    // A typed x turn: y and z keep their stored values.
    ShowPagesOf(start);
    ClickTab(TabOf("position"));
    TypeIntoSpin(PageOf<CPositionPage>(CPositionPage::kTemplateId)->Spin(CPositionPage::kRotationX), "45");
    ClickInTree(floor_, false);
    const CVec3 now = *start->GetRotation();
    EXPECT_FLOAT_EQ(now.x, 45.0f * kPi / 180.0f);
    EXPECT_EQ(now.y, turn.y);
    EXPECT_EQ(now.z, turn.z);
}

// A multiple selection and a group show the pages their members share and
// the "<blocks>" page: with a field of any of them focused but left as it
// was, a change of the selection moves nothing and leaves no undo step.
TEST_F(ShownObjectAppTest, AFocusedFieldOfASharedPageGivesNothingWhenTheSelectionChanges) {
    struct Case {
        const char* what;
        bool group;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"multiple selection", false,
         [&] {
             doc->SetScope(room_, 0, 0);
             doc->SelectObjects({crate_, otherCrate_, lastCrate_});
             ASSERT_TRUE(gLevelState.multipleSelection);
             doc->ShowPropertiesWindow(1);
             Pump(30);
         }},
        {"group", true, [&] { ShowPagesOf(room_); }},
    };
    // Every placement and flag of the room and its objects.
    auto state = [&] {
        std::vector<double> values;
        for (CLevelObj* o :
             {static_cast<CLevelObj*>(room_), floor_, ceiling_, crate_, otherCrate_, lastCrate_}) {
            const CVec3 p = *o->GetPosition();
            values.insert(values.end(), {p.x, p.y, p.z});
            if (o->type == OBJ_BLOCK) {
                auto* block = static_cast<CBlockObj*>(o);
                values.push_back(block->blockFlags);
                values.push_back(block->surfaces[0].faceFlags);
            }
        }
        return values;
    };
    for (const Case& c : cases) {
        c.show();
        const std::vector<std::string> tabs = Window()->TabTexts();
        ASSERT_EQ(tabs.back(), "<blocks>") << c.what;
        for (int tab = 0; tab < int(tabs.size()); ++tab) {
            SCOPED_TRACE(std::string(c.what) + ", " + tabs[size_t(tab)]);
            if (tab > 0) c.show();
            ClickTab(tab);
            CObjPropPage* page = Window()->SelectedPage();
            ASSERT_NE(page, nullptr);
            QWidget* field = nullptr;
            for (QWidget* w : page->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus &&
                    (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w))) {
                    field = w;
                    break;
                }
            ASSERT_NE(field, nullptr);
            testing_support::FocusWidget(field);
            const std::vector<double> before = state();
            const int steps = GetUndoStepCount();
            if (c.group)
                ClickInTree(floor_, false);
            else
                ClickInTopView(CVec3(-120, -190, 0));  // the open floor
            Pump(30);
            EXPECT_FALSE(gLevelState.multipleSelection);
            EXPECT_NE(gSelection.propertiesObject, nullptr);
            EXPECT_NE(gSelection.propertiesObject, room_) << "the selection moved on";
            EXPECT_EQ(state(), before);
            EXPECT_EQ(GetUndoStepCount(), steps);
            ExpectWindowFollowsTheSelection();
        }
    }
}

// The shown object leaves the tree with a value typed into its position
// page: the window follows the selection, nothing typed lands elsewhere, and
// Enter in the window afterwards edits no freed object.
TEST_F(ShownObjectAppTest, TheWindowFollowsTheSelectionWhenItsObjectLeavesTheTree) {
    plat::ScopedMessageBoxAnswerer boxes([](const plat::MessageBoxRequest&) { return plat::IDNO; });
    struct Case {
        const char* what;
        std::function<CLevelObj*()> show;  // selects, shows the pages; the object shown
        unsigned command;
    };
    const Case cases[] = {
        {"delete",
         [&] {
             ShowPagesOf(otherCrate_);
             return otherCrate_;
         },
         kCmdDelete},
        {"cut",
         [&] {
             ShowPagesOf(crate_);
             return crate_;
         },
         kCmdEditCut},
        {"undo of an add",
         [&] {
             CLevelObj* light = CLevelObj::Create(OBJ_LIGHT);
             EXPECT_TRUE(doc->AddObject(light, room_));
             ShowPagesOf(light);
             return light;
         },
         kCmdEditUndo},
        {"csg subtract",
         [&] {
             // The ceiling, pushed into the floor, cuts it; the floor shown.
             CVec3 into = *ceiling_->GetPosition();
             into.z = floor_->GetPosition()->z - 4;
             doc->SetObjectPosition(ceiling_, into);
             ShowPagesOf(ceiling_);
             ClickInTree(floor_, false);
             EXPECT_EQ(gSelection.propertiesObject, floor_);
             return floor_;
         },
         kCmdCsgSubtract},
        {"hollow block",
         [&] {
             ShowPagesOf(lastCrate_);
             return lastCrate_;
         },
         kCmdHollowBlock},
        {"new level",
         [&] {
             CLevelObj* block = room_->children[0];
             ShowPagesOf(block);
             return block;
         },
         kCmdFileNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLevelObj* shown = c.show();
        // The position tab comes before the last.
        ClickTab(Window()->PageCount() - 2);
        auto* page = PageOf<CPositionPage>(CPositionPage::kTemplateId);
        ASSERT_EQ(Window()->SelectedPage(), page);
        ASSERT_EQ(page->Object(), shown);
        TypeIntoSpin(page->Spin(CPositionPage::kPositionX), "555");

        FramePostMessage(plat::WM_COMMAND, c.command, 0);
        Pump(60);
        doc = ZivDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(IsObjectInTree(shown));
        ExpectWindowFollowsTheSelection();
        EXPECT_EQ(Find([](CLevelObj* o) { return o->GetPosition()->x == 555.0f; }), nullptr)
            << "the typed value went to another object";
        // An edit in the window now reaches only the selection.
        if (CObjPropPage* selected = Window()->SelectedPage()) {
            if (auto* position = dynamic_cast<CPositionPage*>(selected)) {
                TypeIntoSpin(position->Spin(CPositionPage::kPositionX), "66");
                testing_support::KeyClick(position->Spin(CPositionPage::kPositionX)->Field(), Qt::Key_Return);
                Pump(20);
                if (gSelection.propertiesObject) {
                    EXPECT_EQ(gSelection.propertiesObject->GetPosition()->x, 66.0f);
                }
            }
        }
    }
}

}  // namespace
