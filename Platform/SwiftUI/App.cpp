/*
 * Turns a list of Scene values into windows and an application menu. Scene modifiers return
 * changed copies, and Window and WindowGroup build the starting values. launch builds the menu
 * before finishLaunching, then makes one window per scene, hands it to `prepare` and brings it to
 * the front. When the only scene is a Window, closing its window terminates the application.
 * openWindow reuses the open window of a Window scene but makes a new window each time for a
 * group. buildMainMenu merges every scene's command groups into the standard application menu in a
 * fixed order of placements.
 */
#include "SwiftUI/App.hpp"

#include "AppKit/NSAppearance.hpp"
#include "AppKit/NSMenuItem.hpp"
#include "Dispatch/DispatchQueue.hpp"
#include "Foundation/Bundle.hpp"
#include "SwiftUI/Button.hpp"
#include "SwiftUI/Color.hpp"
#include "SwiftUI/Menu.hpp"
#include "SwiftUI/MenuBridge.hpp"
#include "SwiftUI/NSHostingView.hpp"

namespace SwiftUI {

namespace {

// The display name is preferred over the bundle name, and empty values are skipped. The result is
// "Application" when there is no main bundle or neither key has text.
std::string applicationName() {
    auto main = Foundation::Bundle::main();
    if (main) {
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
            if (auto* v = main->objectForInfoDictionaryKey(key))
                if (auto* s = v->string(); s && !s->empty()) return *s;
    }
    return "Application";
}

struct StandardItem {
    std::string title;
    const char* action;
    const char* keyEquivalent = "";
};

// These are the default items for each placement. Settings has none, so only command groups can
// fill it.
std::vector<StandardItem> standardGroup(CommandGroupPlacement p, const std::string& name) {
    switch (p) {
    case CommandGroupPlacement::appInfo: return {{"About " + name, "orderFrontStandardAboutPanel:"}};
    case CommandGroupPlacement::appSettings: return {};
    // The desktop offers no services and hides no other application: those items would stay
    // greyed for ever, so there are none.
    case CommandGroupPlacement::systemServices: return {};
    case CommandGroupPlacement::appVisibility: return {{"Hide " + name, "hide:", "h"}, {"Show All", "unhideAllApplications:"}};
    case CommandGroupPlacement::appTermination: return {{"Quit " + name, "terminate:", "q"}};
    }
    return {};
}

}  // namespace

// Each modifier works on a copy and leaves the receiver unchanged, so chained calls build new
// Scene values.
Scene Scene::windowStyle(WindowStyle s) const {
    Scene c = *this;
    c.style = s;
    return c;
}
Scene Scene::windowResizability(WindowResizability r) const {
    Scene c = *this;
    c.resizability = r;
    return c;
}
Scene Scene::defaultSize(CGSize s) const {
    Scene c = *this;
    c.size = s;
    return c;
}
Scene Scene::commands(std::vector<CommandGroup> groups) const {
    Scene c = *this;
    // Groups are appended, so repeated commands calls add up in call order and none replaces
    // another.
    c.commandGroups.insert(c.commandGroups.end(), groups.begin(), groups.end());
    return c;
}

Scene Window(std::string title, std::string id, std::function<AnyView()> content) {
    Scene s;
    s.title = std::move(title);
    s.id = std::move(id);
    s.content = std::move(content);
    return s;
}

// The id defaults to empty. isGroup makes openWindow create a fresh window on every call.
Scene WindowGroup(std::string title, std::function<AnyView()> content, std::string id) {
    Scene s = Window(std::move(title), std::move(id), std::move(content));
    s.isGroup = true;
    return s;
}

AppRuntime::AppRuntime(std::shared_ptr<void> app, SceneList scenes) : app_(std::move(app)), scenes_(std::move(scenes)) {}
AppRuntime::~AppRuntime() = default;

void AppRuntime::launch(const WindowPreparation& prepare) {
    auto& nsApp = AppKit::NSApplication::shared();
    // The menu is in place before finishLaunching runs.
    buildMainMenu();
    nsApp.finishLaunching();
    for (auto& s : scenes_) {
        auto w = makeWindow(s);
        windows_.push_back(w);
        if (prepare) prepare(*w);
        w->makeKeyAndOrderFront();
    }
    // Only a single non-group scene gets this observer, which watches that first window. Its token
    // is held in lastWindowClosed_.
    if (scenes_.size() == 1 && !scenes_[0].isGroup && !windows_.empty())
        lastWindowClosed_ = Foundation::NotificationCenter::defaultCenter().addObserver(
            AppKit::NSWindow::willCloseNotification, windows_[0], [](const Foundation::Notification&) {
                // Termination is queued on the main queue rather than run inside the close
                // notification. The check skips it when the application has already terminated.
                Dispatch::DispatchQueue::main().async([] {
                    if (auto& app = AppKit::NSApplication::shared(); !app.isTerminated()) app.terminate();
                });
            });
}

// This returns the first window with a matching identifier; windows of one group share an id, so
// this is the earliest of them.
std::shared_ptr<AppKit::NSWindow> AppRuntime::window(const std::string& id) const {
    for (auto& w : windows_)
        if (w->identifier() == id) return w;
    return nullptr;
}

std::shared_ptr<AppKit::NSWindow> AppRuntime::openWindow(const std::string& id) {
    for (auto& s : scenes_) {
        if (s.id != id) continue;
        // An open Window scene only comes to the front. A group, or a Window not yet open, gets a
        // new window. An id matching no scene returns null.
        if (!s.isGroup)
            if (auto w = window(id)) {
                w->makeKeyAndOrderFront();
                return w;
            }
        auto w = makeWindow(s);
        windows_.push_back(w);
        w->makeKeyAndOrderFront();
        return w;
    }
    return nullptr;
}

std::shared_ptr<AppKit::NSMenu> AppRuntime::mainMenu() const { return AppKit::NSApplication::shared().mainMenu(); }

std::shared_ptr<AppKit::NSWindow> AppRuntime::makeWindow(const Scene& scene) {
    // A scene without content gets an empty AnyView.
    auto controller = NSHostingController::make(scene.content ? scene.content() : AnyView());
    // The scene's resizability sets the window's limits below, not the controller's sizing.
    controller->setSizingOptions({});
    auto host = std::dynamic_pointer_cast<NSHostingView>(controller->view());
    // The fitting size is measured once. It serves as the size when the scene set none, and as the
    // limits below.
    CGSize fitting = host->fittingSize();
    CGSize size = scene.size.value_or(fitting);
    AppKit::StyleMask style = AppKit::StyleMask::titled() | AppKit::StyleMask::closable() | AppKit::StyleMask::miniaturizable();
    // Only contentSize makes a fixed window: not resizable, with minimum and maximum both at the
    // fitting size. contentMinSize sets just the minimum.
    if (scene.resizability != WindowResizability::contentSize) style = style | AppKit::StyleMask::resizable();
    // hiddenTitleBar extends the content under the title bar, then hides the title and makes the
    // bar transparent.
    if (scene.style == WindowStyle::hiddenTitleBar) style = style | AppKit::StyleMask::fullSizeContentView();
    auto window = AppKit::NSWindow::make({0, 0, size.width, size.height}, style);
    window->setIdentifier(scene.id);
    window->setTitle(scene.title);
    if (scene.style == WindowStyle::hiddenTitleBar) {
        window->setTitleVisibility(AppKit::TitleVisibility::hidden);
        window->setTitlebarAppearsTransparent(true);
    }
    if (scene.resizability == WindowResizability::contentSize) {
        window->setContentMinSize(fitting);
        window->setContentMaxSize(fitting);
    } else if (scene.resizability == WindowResizability::contentMinSize) {
        window->setContentMinSize(fitting);
    }
    window->setContentViewController(controller);
    // The background colour and the colour scheme come from the hosting view's graph once the
    // controller is installed.
    if (const auto& background = host->graph().windowBackground()) window->setBackgroundColor(nsColor(*background));
    if (auto scheme = host->graph().preferredColorScheme())
        window->setAppearance(AppKit::NSAppearance::named(*scheme == ColorScheme::dark ? AppKit::NSAppearance::darkAqua
                                                                                        : AppKit::NSAppearance::aqua));
    return window;
}

void AppRuntime::buildMainMenu() {
    const std::string name = applicationName();
    auto appMenu = AppKit::NSMenu::make(name);
    // Groups always appear in this order, whatever order the scenes list them in.
    const CommandGroupPlacement order[] = {CommandGroupPlacement::appInfo, CommandGroupPlacement::appSettings,
                                           CommandGroupPlacement::systemServices, CommandGroupPlacement::appVisibility,
                                           CommandGroupPlacement::appTermination};
    bool first = true;
    for (CommandGroupPlacement p : order) {
        std::vector<AppKit::NSMenuItem::Ptr> items;
        // One replacing group at this placement, from any scene, drops all the standard items
        // there. Non-replacing groups only add their items after the standard ones.
        bool replaced = false;
        std::vector<MenuItem> extra;
        for (auto& s : scenes_)
            for (auto& g : s.commandGroups) {
                if (g.placement != p) continue;
                std::vector<MenuItem> mine;
                for (auto& v : g.content) v.impl()->collectMenuItems(mine);
                if (g.replacing) replaced = true;
                extra.insert(extra.end(), mine.begin(), mine.end());
            }
        if (!replaced)
            for (auto& s : standardGroup(p, name))
                items.push_back(AppKit::NSMenuItem::make(s.title, s.action ? Runtime::Selector(s.action) : Runtime::Selector(),
                                                         s.keyEquivalent));
        // Collected items follow the standard ones in scene and group order; menuTargets_ is
        // handed to each item's construction.
        for (auto& m : extra) items.push_back(detail::makeMenuItem(m, menuTargets_));
        // Empty groups are skipped, so separators fall only between non-empty groups and never at
        // the top.
        if (items.empty()) continue;
        if (!first) appMenu->addItem(AppKit::NSMenuItem::separatorItem());
        first = false;
        for (auto& i : items) appMenu->addItem(i);
    }
    auto main = AppKit::NSMenu::make("Main Menu");
    // The application menu hangs under a single top-level item titled with the application's name.
    auto appItem = AppKit::NSMenuItem::make(name);
    appItem->setSubmenu(appMenu);
    main->addItem(appItem);
    AppKit::NSApplication::shared().setMainMenu(main);
}

}  // namespace SwiftUI
