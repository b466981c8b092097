/*
 * Switches the interface between pages: a page names the panels to show, and showing it hides the
 * rest except those it ignores or that are frozen. Start installs the rule hooks, normalises tags,
 * gathers the panels and only then shows the default page, since ShowPage works on the gathered
 * list. Shown pages are remembered in history_ as indices into pages, so the order of pages must
 * hold once one has been shown. Events and replaceable callbacks live in the world's UIState
 * rather than in the object.
 */
#include "ui/ui_assistant.h"

#include "platform/scene/world_state.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "rules/rule_services.h"
#include "ui/audio_assistant.h"
#include "ui/screen.h"

namespace cascade {

namespace {
struct UIState {
    Event<> onScreenResize;
    Event<const UIAssistant::Page&> onShowPage;
    std::function<void(const UIAssistant::Page&)> reportShowPage;
    std::function<void(const UIAssistant::Page&)> checkBanners;
    std::function<void(const std::string&)> playSoundtrack;
};
UIState& State() {
    return WorldState::Of<UIState>();
}
}  // namespace

Event<>& UIAssistant::onScreenResize() {
    return State().onScreenResize;
}
Event<const UIAssistant::Page&>& UIAssistant::onShowPage() {
    return State().onShowPage;
}
Event<const UIAssistant::Page&>& UIAssistant::onShowPageIn(WorldState& world) {
    return world.Get<UIState>().onShowPage;
}
std::function<void(const UIAssistant::Page&)>& UIAssistant::reportShowPage() {
    return State().reportShowPage;
}
std::function<void(const UIAssistant::Page&)>& UIAssistant::checkBanners() {
    return State().checkBanners;
}
std::function<void(const std::string&)>& UIAssistant::playSoundtrack() {
    return State().playSoundtrack;
}
namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string TrimmedUpper(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return Upper(text);
}

bool Contains(const std::vector<Handle<CPanel>>& list, const CPanel* panel) {
    return std::any_of(list.begin(), list.end(),
                       [panel](const Handle<CPanel>& h) { return h.get() == panel; });
}

constexpr float kSoundtrackFade = 1.0f;

}  // namespace

CASCADE_REGISTER_PART(UIAssistant, Part, [](auto& fields) {
    fields.Add("UImodules", &UIAssistant::UImodules).Add("pages", &UIAssistant::pages);
})

void UIAssistant::Page::Describe(StructFields<Page>& fields) {
    // Read and Write both go through this table, so a field left out here is neither loaded nor
    // saved. Copy does not use it.
    fields.Add("name", &Page::name)
        .Add("panels", &Page::panels)
        .Add("ignoring_panels", &Page::ignoring_panels)
        .Add("soundtrack", &Page::soundtrack)
        .Add("tags", &Page::tags)
        .Add("default_page", &Page::default_page)
        .Add("setTimeScale", &Page::setTimeScale)
        .Add("timeScale", &Page::timeScale);
}

// Upper-cases the query but does not trim it. Stored tags match because Start has trimmed and
// upper-cased them: " Menu " becomes "MENU", which "menu" then finds.
bool UIAssistant::Page::HasTag(std::string_view tag) const {
    const std::string wanted = Upper(tag);
    return std::find(tags.begin(), tags.end(), wanted) != tags.end();
}

void FieldTraits<UIAssistant::Page>::Copy(const UIAssistant::Page& from, UIAssistant::Page& to,
                                          const CopyContext& context) {
    // The assignment must come first: it carries the whole page but knows nothing of the context,
    // and the two handle lists are then copied over it with the context. Reversed, it would
    // overwrite them.
    to = from;
    FieldTraits<std::vector<Handle<CPanel>>>::Copy(from.panels, to.panels, context);
    FieldTraits<std::vector<Handle<CPanel>>>::Copy(from.ignoring_panels, to.ignoring_panels, context);
}

void FieldTraits<UIAssistant::Page>::Read(UIAssistant::Page& value, const FieldSource& source,
                                          const ReadContext& context) {
    StructFields<UIAssistant::Page> fields;
    UIAssistant::Page::Describe(fields);
    fields.Read(value, source.element, context);
}

void FieldTraits<UIAssistant::Page>::Write(const UIAssistant::Page& value, FieldSink& sink) {
    StructFields<UIAssistant::Page> fields;
    UIAssistant::Page::Describe(fields);
    fields.Write(value, sink.element.append_child(sink.name.c_str()));
}

// The page and panel hooks look up main() at each call instead of capturing this object, so they
// do nothing while it is null.
void UIAssistant::InstallRuleServices() {
    RuleServices::Hooks& hooks = RuleServices::hooks();
    hooks.showPage = [](const std::string& name) {
        if (UIAssistant* ui = main()) ui->ShowPage(name);
    };
    hooks.interfaceAnimating = [] { return IsAnimation(); };
    hooks.setPanelVisible = [](const std::string& name, bool visible) {
        if (UIAssistant* ui = main()) ui->SetPanelVisible(name, visible, false);
    };
    hooks.freezePanel = [](const std::string& name, bool frozen) {
        if (UIAssistant* ui = main()) ui->FreezPanel(name, frozen);
    };
}

void UIAssistant::Start() {
    InstallRuleServices();
    for (Page& page : pages)
        for (std::string& tag : page.tags) tag = TrimmedUpper(tag);
    // Recorded before the first Update so that the starting size does not count as a resize.
    screenSize = Screen::size();
    CollectPanels();
    if (const Page* page = GetDefaultPage()) ShowPage(*page, true);
}

void UIAssistant::CollectPanels() {
    panels.clear();
    auto gather = [this](const Node* root) {
        for (CPanel* panel : root->GetPartsInChildren<CPanel>(true)) {
            // A module may sit under this node or under another module; the check keeps its panels
            // from being listed twice.
            if (!Contains(panels, panel)) panels.emplace_back(panel);
        }
    };
    if (node()) gather(node());
    for (const Handle<Node>& module : UImodules)
        if (module) gather(module.get());
}

void UIAssistant::Update() {
    const Vector2 size = Screen::size();
    if (size == screenSize) return;
    screenSize = size;
    onScreenResize().Invoke();
}

void UIAssistant::OnDestroy() {
    onScreenResize().RemoveAllListeners();
    onShowPage().RemoveAllListeners();
    // The last interface gone, the rule runs without pages again.
    if (main() == this) {
        RuleServices::Hooks& hooks = RuleServices::hooks();
        hooks.showPage = nullptr;
        hooks.interfaceAnimating = nullptr;
        hooks.setPanelVisible = nullptr;
        hooks.freezePanel = nullptr;
    }
}

std::optional<std::size_t> UIAssistant::IndexOf(const Page& page) const {
    // A page that lies inside pages is identified by address, which stays exact when names repeat.
    // A copy from elsewhere falls back to the first page of the same name.
    if (!pages.empty() && &page >= pages.data() && &page < pages.data() + pages.size())
        return static_cast<std::size_t>(&page - pages.data());
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].name == page.name) return i;
    return std::nullopt;
}

const UIAssistant::Page* UIAssistant::FindPage(std::string_view pageName) const {
    for (const Page& page : pages)
        if (page.name == pageName) return &page;
    return nullptr;
}

void UIAssistant::ShowPage(std::string_view pageName, bool immediate) {
    if (const Page* page = FindPage(pageName)) ShowPage(*page, immediate);
}

void UIAssistant::ShowPage(const Page& requested, bool immediate) {
    if (IsAnimation() || pages.empty()) return;
    const std::optional<std::size_t> index = IndexOf(requested);
    if (!index) return;
    if (!history_.empty() && history_.back() == *index) return;

    // Recorded before panels and listeners run, so GetCurrentPage already gives the new page
    // inside an onShowPage listener.
    history_.push_back(*index);
    if (history_.size() > kHistoryLimit) history_.erase(history_.begin());

    // The page is read by reference below: listeners must not reshape `pages`.
    const Page& page = pages[*index];
    // Being listed in the page's panels wins, frozen or not. Otherwise a frozen or ignored panel
    // is left as it is, visible or hidden, and the remaining ones are hidden. With panels A, B, C
    // and D, where the page lists A, ignores B and C is frozen, just D is hidden.
    for (const Handle<CPanel>& handle : panels) {
        CPanel* panel = handle.get();
        if (!panel) continue;
        if (Contains(page.panels, panel))
            panel->SetVisible(true, immediate);
        else if (!Contains(page.ignoring_panels, panel) && !panel->freez)
            panel->SetVisible(false, immediate);
    }

    onShowPage().Invoke(page);
    if (const auto& report = reportShowPage()) report(page);
    // A soundtrack of "-" leaves the current music alone. Otherwise exactly one of three takes the
    // name: the callback if set, then AudioAssistant if there is one, then the audio output
    // itself.
    if (page.soundtrack != "-") {
        if (const auto& play = playSoundtrack())
            play(page.soundtrack);
        else if (AudioAssistant* audio = AudioAssistant::main())
            audio->PlayMusic(page.soundtrack);
        else
            Audio::output().PlayMusic(page.soundtrack, kSoundtrackFade);
    }
    // A page without setTimeScale leaves the scale as it was: after a page that set 0, showing
    // such a page keeps time at 0.
    if (page.setTimeScale && scene()) scene()->time().timeScale = page.timeScale;

    Log::Info("Show page: {}", page.name);
    CheckBannerPage(page);
}

void UIAssistant::ShowPreviousPage() {
    if (IsAnimation() || history_.size() <= 1) return;
    // With history 0, 2, 5 this is 2; ShowPage makes it 0, 2, 5, 2 and the cut below leaves 0, 2,
    // so going back once more reaches 0.
    const std::size_t previous = history_[history_.size() - 2];
    ShowPage(pages[previous], false);
    // Shown: the history ends with ..., previous, current, previous; keep the first of them. (The
    // last entry never repeats the one before it, so it names `previous` only when it was shown.)
    if (history_.size() >= 2 && history_.back() == previous) history_.resize(history_.size() - 2);
}

// Before any page has been shown this is the default page, or null if no page is marked as
// default.
const UIAssistant::Page* UIAssistant::GetCurrentPage() const {
    if (!history_.empty() && history_.back() < pages.size()) return &pages[history_.back()];
    return GetDefaultPage();
}

const UIAssistant::Page* UIAssistant::GetDefaultPage() const {
    for (const Page& page : pages)
        if (page.default_page) return &page;
    return nullptr;
}

std::vector<std::string> UIAssistant::HistoryNames() const {
    std::vector<std::string> names;
    names.reserve(history_.size());
    for (std::size_t index : history_)
        names.push_back(index < pages.size() ? pages[index].name : std::string());
    return names;
}

CPanel* UIAssistant::FindPanel(std::string_view panelName) const {
    for (const Handle<CPanel>& handle : panels) {
        CPanel* panel = handle.get();
        if (panel && panel->node() && panel->node()->name() == panelName) return panel;
    }
    return nullptr;
}

// Unlike ShowPage, this does not consult freez before the call, and a name that matches no panel
// is ignored.
void UIAssistant::SetPanelVisible(std::string_view panelName, bool visible, bool immediate) {
    if (CPanel* panel = FindPanel(panelName)) panel->SetVisible(visible, immediate);
}

void UIAssistant::FreezPanel(std::string_view panelName, bool value) {
    if (CPanel* panel = FindPanel(panelName)) panel->freez = value;
}

// Touches neither history_ nor freez, so GetCurrentPage still returns the page shown last.
void UIAssistant::HideAll(bool immediate) {
    for (const Handle<CPanel>& handle : panels)
        if (CPanel* panel = handle.get()) panel->SetVisible(false, immediate);
}

// Runs as the last step of ShowPage, after the listeners, the music and the time scale.
void UIAssistant::CheckBannerPage(const Page& page) {
    if (const auto& banners = checkBanners()) banners(page);
}

}  // namespace cascade
