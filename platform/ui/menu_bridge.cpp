/*
 * Turns menu models into Qt menus. MenuBarBinding builds the bar's top-level entries, and BindMenu
 * hangs a MenuFiller on each popup QMenu that clears and refills it from its model every time it
 * is about to show, after InitMenuPopup has run the owner's init and update pass. Fillers build
 * sub-menus one level ahead, each with its own filler, and all of them share one MenuContext
 * through a shared_ptr, so a route or hooks changed on the binding reach menus already built.
 * Command actions carry their id in a dynamic property that MenuActionId reads back.
 */
#include "platform/ui/menu_bridge.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <vector>

#include "platform/ui/ansi_text.h"
#include "platform/ui/popup_menu.h"

namespace plat {

namespace {

// Name of the dynamic property that holds the command id; only command items get it, so its
// absence marks popup items, separators and foreign actions.
constexpr const char* kIdProperty = "plat_menu_command";

// Lives as a child of its QMenu and fills it from the model.
class MenuFiller : public QObject {
public:
    // Parented to the menu, so the filler and its aboutToShow connection are destroyed together
    // with the menu.
    MenuFiller(QMenu* menu, MenuPtr model, std::shared_ptr<MenuContext> context)
        : QObject(menu), menu_(menu), model_(std::move(model)), context_(std::move(context)) {
        QObject::connect(menu_, &QMenu::aboutToShow, this, [this] { Open(); });
    }

    void Open() {
        // WM_INITMENUPOPUP: the owner may change the popup, then the items
        // ask the command targets for their state.
        InitMenuPopup(model_, context_->route, context_->hooks);
        // Filled after InitMenuPopup because the owner's init may have changed the model; one
        // level of sub-menus is filled ahead.
        Fill(1);
    }

    // Builds the items; sub-menus get their items too while levels is
    // above 0, so that every shown item leads somewhere, and are completed
    // when they open (a popup hanging inside itself cannot recurse forever).
    void Fill(int levels) {
        menu_->clear();
        // clear() removes only the actions, so the sub-menus made as children of menu_ are deleted
        // here, together with their fillers; a QPointer to a sub-menu that is already gone yields
        // null.
        for (QPointer<QMenu>& sub : submenus_) delete sub.data();
        submenus_.clear();
        if (!model_) return;
        for (int i = 0; i < model_->Count(); ++i) {
            const MenuItem& item = model_->Item(i);
            if (item.separator) {
                menu_->addSeparator();
            } else if (item.popup) {
                auto* sub = new QMenu(FromNameText(item.text), menu_);
                auto* filler = new MenuFiller(sub, item.popup, context_);
                // Example: the top menu runs Fill(1), its sub-menus run Fill(0), and their own
                // sub-menus stay empty until they are opened.
                if (levels > 0) filler->Fill(levels - 1);
                QAction* action = menu_->addMenu(sub);
                action->setEnabled(item.enabled);
                // The system reported a popup item by its position.
                Hover(action, i, static_cast<unsigned>(i));
                submenus_.emplace_back(sub);
            } else {
                QAction* action = menu_->addAction(FromNameText(item.text));
                action->setProperty(kIdProperty, item.id);
                action->setEnabled(item.enabled);
                action->setCheckable(item.checked != 0);
                action->setChecked(item.checked != 0);
                Hover(action, i, item.id);
                const unsigned id = item.id;
                std::shared_ptr<MenuContext> context = context_;
                // The lambda holds its own copy of the context, which stays alive as long as the
                // action; with sendOnTrigger false (TrackPopupMenu), nothing is sent here.
                QObject::connect(action, &QAction::triggered, action, [context, id] {
                    if (context->sendOnTrigger) SendMenuCommand(context->route, context->hooks, id);
                });
            }
        }
    }

private:
    void Hover(QAction* action, int index, unsigned id) {
        std::shared_ptr<MenuContext> context = context_;
        MenuPtr model = model_;
        QObject::connect(action, &QAction::hovered, action, [context, model, index, id] {
            if (context->hooks.menuSelect) context->hooks.menuSelect(model, index, id);
        });
    }

    QMenu* menu_;
    MenuPtr model_;
    std::shared_ptr<MenuContext> context_;
    std::vector<QPointer<QMenu>> submenus_;
};

}  // namespace

void BindMenu(QMenu* menu, const MenuPtr& model, const std::shared_ptr<MenuContext>& context) {
    auto* filler = new MenuFiller(menu, model, context);
    // The first fill runs without InitMenuPopup; the update pass runs only when the menu opens.
    filler->Fill(1);
}

int MenuActionId(const QAction* action) {
    if (!action) return -1;
    const QVariant id = action->property(kIdProperty);
    // An action without the property gives -1; a stored id is read as unsigned and then narrowed
    // to int.
    return id.isValid() ? static_cast<int>(id.toUInt()) : -1;
}

MenuBarBinding::MenuBarBinding(QMenuBar* bar, CommandTarget* route, MenuHooks hooks)
    : bar_(bar), context_(std::make_shared<MenuContext>()) {
    context_->route = route;
    context_->hooks = std::move(hooks);
}

MenuBarBinding::~MenuBarBinding() = default;

void MenuBarBinding::SetMenu(MenuPtr model) {
    model_ = std::move(model);
    Rebuild();
}

void MenuBarBinding::SetRoute(CommandTarget* route) {
    context_->route = route;
}

void MenuBarBinding::SetHooks(MenuHooks hooks) {
    context_->hooks = std::move(hooks);
}

void MenuBarBinding::Refresh() {
    // Only the bar's own revision is compared; changes inside popups show up anyway, because
    // popups refill when they open.
    if (model_ && model_->Revision() != builtRevision_) Rebuild();
}

void MenuBarBinding::Rebuild() {
    bar_->clear();
    // bar_->clear() drops only actions, so the top-level QMenus (and the fillers they own) are
    // deleted here before being rebuilt.
    for (QMenu* old : bar_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
    builtRevision_ = model_ ? model_->Revision() : 0;
    if (!model_) return;
    for (int i = 0; i < model_->Count(); ++i) {
        const MenuItem& item = model_->Item(i);
        // Separators have no place in a menu bar and are skipped.
        if (item.separator) continue;
        if (item.popup) {
            auto* menu = new QMenu(FromNameText(item.text), bar_);
            BindMenu(menu, item.popup, context_);
            QAction* action = bar_->addMenu(menu);
            action->setEnabled(item.enabled);
            continue;
        }
        QAction* action = bar_->addAction(FromNameText(item.text));
        action->setProperty(kIdProperty, item.id);
        action->setEnabled(item.enabled);
        const unsigned id = item.id;
        std::shared_ptr<MenuContext> context = context_;
        // Top-level command items always send at once, whatever sendOnTrigger says.
        QObject::connect(action, &QAction::triggered, action,
                         [context, id] { SendMenuCommand(context->route, context->hooks, id); });
    }
}

}  // namespace plat
