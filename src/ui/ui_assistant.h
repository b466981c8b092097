// UIAssistant: the interface manager. It owns the panels and the pages (named sets of panels shown
// together), keeps the history of shown pages for the back action and announces every page change.
//
//   UIAssistant::main()->ShowPage("Field");
//   co_yield WaitWhile{[] { return UIAssistant::IsAnimation(); }};   // before the next page change
//
// Pages are authored on the UIAssistant part (data/content/ui.xml); panels are the CPanel parts
// under its node and under each of UImodules. When it starts it installs the page and panel hooks of
// RuleServices (removed again when it is destroyed), so the level rule's requests reach it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/event.h"
#include "core/singleton_assistant.h"
#include "platform/math.h"
#include "platform/scene/field_traits.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "ui/panel.h"

namespace cascade {

class WorldState;

class UIAssistant : public SingletonAssistant<UIAssistant> {
    CASCADE_PART(UIAssistant)
public:
    static constexpr std::size_t kHistoryLimit = 100;

    struct Page {
        std::string name;
        std::vector<Handle<CPanel>> panels;           // shown by the page
        std::vector<Handle<CPanel>> ignoring_panels;  // left as they are by the page
        std::string soundtrack = "-";                 // "-": keep the current music
        std::vector<std::string> tags;                // trimmed and upper-cased at start
        bool default_page = false;
        bool setTimeScale = true;
        float timeScale = 1.0f;

        // True when one of the tags equals `tag` upper-cased.
        bool HasTag(std::string_view tag) const;
        static void Describe(StructFields<Page>& fields);
    };

    // Authored.
    std::vector<Handle<Node>> UImodules;
    std::vector<Page> pages;

    // Gathered at start, in scene order, inactive ones included.
    std::vector<Handle<CPanel>> panels;
    Vector2 screenSize;

    static Event<>& onScreenResize();
    // Raised after every page change, with the page now shown.
    static Event<const Page&>& onShowPage();
    // The same event of a given world, for a listener that leaves when another world is current.
    static Event<const Page&>& onShowPageIn(WorldState& world);

    // Steps of a page change that belong to other subsystems; each is skipped while unset.
    // reportShowPage sends the analytics event "Show Page" ("Page Name:" + name); checkBanners
    // applies the page's banner tags. playSoundtrack defaults to the AudioAssistant's music (the output's
    // music channel without one).
    static std::function<void(const Page&)>& reportShowPage();
    static std::function<void(const Page&)>& checkBanners();
    static std::function<void(const std::string&)>& playSoundtrack();

    // True while any panel plays a show or hide clip: page changes are refused until it ends.
    static bool IsAnimation() { return CPanel::uiAnimation() > 0; }

    void ShowPage(std::string_view pageName) { ShowPage(pageName, false); }
    // Unknown names do nothing.
    void ShowPage(std::string_view pageName, bool immediate);
    // `page` is one of `pages` (found by name otherwise).
    void ShowPage(const Page& page, bool immediate);
    // The back action: shows the page before the current one, leaving the history ending with it.
    void ShowPreviousPage();

    // The last page shown, or the default page when none has been shown; may be null.
    const Page* GetCurrentPage() const;
    // The first page marked default_page; may be null.
    const Page* GetDefaultPage() const;
    const Page* FindPage(std::string_view pageName) const;
    // Names of the shown pages, oldest first.
    std::vector<std::string> HistoryNames() const;
    std::size_t historySize() const { return history_.size(); }

    // Panels by the exact name of their node; unknown names do nothing.
    CPanel* FindPanel(std::string_view panelName) const;
    void SetPanelVisible(std::string_view panelName, bool visible, bool immediate);
    void FreezPanel(std::string_view panelName, bool value);
    void HideAll(bool immediate);
    // The banner step of a page change.
    void CheckBannerPage(const Page& page);

    // Gathers the panels again (done at start; call after adding a module at run time).
    void CollectPanels();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Routes the level rule's page and panel requests (RuleServices) to the interface.
    static void InstallRuleServices();
    std::optional<std::size_t> IndexOf(const Page& page) const;

    // Indices into `pages`: a history entry survives copies of the page list.
    std::vector<std::size_t> history_;
};

// Pages hold references to panels of their own tree: a copy of the interface must point them at the
// copied panels, which a plain struct copy would not do.
template <>
struct FieldTraits<UIAssistant::Page> {
    static void Copy(const UIAssistant::Page& from, UIAssistant::Page& to, const CopyContext& context);
    static void Read(UIAssistant::Page& value, const FieldSource& source, const ReadContext& context);
    static void Write(const UIAssistant::Page& value, FieldSink& sink);
    static constexpr bool kIsScalar = false;
};

}  // namespace cascade
