/*
 * Builds a scrolling map out of location prefabs stacked bottom to top, keeping only those near
 * the screen alive. The assistant numbers the levels over the locations; the displayer creates the
 * location of the target level, adopts it, lets it fill its holders with buttons and scrolls to
 * it. Every scroll goes through Move, which limits it, shifts the camera and asks the locations to
 * remove themselves or request a neighbour. Locations collect waypoints, which the displayer joins
 * and draws as one path. Drags leave an inertia that LateUpdate plays out, and taps are matched to
 * buttons by distance.
 */
#include "map/level_map.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/content.h"
#include "field/game_camera.h"
#include "field/line.h"
#include "level/level_assistant.h"
#include "map/map_levels.h"
#include "platform/log.h"
#include "platform/render/mesh_parts.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "profile/current_user.h"
#include "rules/rule_services.h"
#include "ui/screen.h"

namespace cascade {

CASCADE_REGISTER_PART(LevelMapAssistant, Part, [](auto& fields) {
    fields.Add("mapSize", &LevelMapAssistant::mapSize).Add("locationPrefabs", &LevelMapAssistant::locationPrefabs);
})
CASCADE_REGISTER_PART(IMapButton, Part, [](auto& fields) { fields.Add("radius", &IMapButton::radius); })
CASCADE_REGISTER_PART(ScoreStarFromMemory, Part, [](auto& fields) {
    fields.Add("oneStar", &ScoreStarFromMemory::oneStar)
        .Add("twoStar", &ScoreStarFromMemory::twoStar)
        .Add("threeStar", &ScoreStarFromMemory::threeStar)
        .Add("level", &ScoreStarFromMemory::level);
})
CASCADE_REGISTER_PART(LevelButton, IMapButton, [](auto& fields) {
    fields.Add("level", &LevelButton::level)
        .Add("stars", &LevelButton::starsDisplay)
        .Add("levelNumber", &LevelButton::levelNumber);
})
CASCADE_REGISTER_PART(MapLocation, Part, [](auto& fields) {
    fields.Add("nextLocationConnector", &MapLocation::nextLocationConnector)
        .Add("previousLocationConnector", &MapLocation::previousLocationConnector)
        .Add("buttons", &MapLocation::buttons);
})
CASCADE_REGISTER_PART(LevelMapDisplayer, Part, [](auto& fields) {
    fields.Add("spawnOffset", &LevelMapDisplayer::spawnOffset)
        .Add("friction", &LevelMapDisplayer::friction)
        .Add("control", &LevelMapDisplayer::control)
        .Add("buttons", &LevelMapDisplayer::buttons);
})

namespace {

// The holders' folder of a location.
constexpr const char* kButtonsFolder = "Buttons";
constexpr float kPathThickness = 0.25f;

const User* Player() { return CurrentUser::main(); }

int BestScore(int level) {
    const User* user = Player();
    return user ? user->GetScore(level) : 0;
}

}  // namespace

// ---- LevelMapAssistant ----

void LevelMapAssistant::BuildTable() {
    locationsInfo.clear();
    // The last level number given out so far. Numbers run on from 1 through the locations: with 10
    // and 15 levels, the ranges become 1 to 10 and 11 to 25.
    int before = 0;
    for (std::size_t i = 0; i < locationPrefabs.size(); ++i) {
        const Node* prototype = Content::GetPrefab(locationPrefabs[i]);
        const MapLocation* location = prototype ? prototype->GetPart<MapLocation>() : nullptr;
        if (!location) {
            Log::Error("level map: no location prototype named '{}'", locationPrefabs[i]);
            continue;
        }
        MapLocationInfo info;
        info.prefab = locationPrefabs[i];
        // Counts the accepted locations rather than using i, so a skipped prefab leaves no gap.
        // The displayer reaches neighbours by adding or subtracting 1 and relies on that.
        info.order = static_cast<int>(locationsInfo.size());
        info.levelCount = location->GetLevelCount();
        info.firstLevel = before + 1;
        // A location without levels gets a last level one below its first, an empty range that
        // matches no level and leaves the numbering of the next location unchanged.
        info.lastLevel = info.firstLevel + info.levelCount - 1;
        before = info.lastLevel;
        locationsInfo.push_back(info);
    }
}

// The pointer leads into locationsInfo, so it must not be kept across a call of BuildTable.
const MapLocationInfo* LevelMapAssistant::GetLocationInfo(int order) const {
    for (const MapLocationInfo& info : locationsInfo)
        if (info.order == order) return &info;
    return nullptr;
}

MapLocation* LevelMapAssistant::CreateNewLocation(int order, Node* parent) {
    const MapLocationInfo* info = GetLocationInfo(order);
    if (!info) return nullptr;
    Node* copy = Content::GetItem(info->prefab);
    MapLocation* location = copy ? copy->GetPart<MapLocation>() : nullptr;
    if (!location) return nullptr;
    copy->SetName(info->prefab);
    if (parent) copy->SetParent(parent);
    // The order is the location's only link to its level range: info() looks the range up by it,
    // and the displayer files the location under it.
    location->order = order;
    return location;
}

// A level outside the table still gets a location. With ranges 1 to 10 and 11 to 25, level 0 opens
// the first one and level 40 the second; only an empty table gives null.
MapLocation* LevelMapAssistant::CreateNewLocationByLevelNumber(int level, Node* parent) {
    if (locationsInfo.empty()) return nullptr;
    const MapLocationInfo* found = nullptr;
    for (const MapLocationInfo& info : locationsInfo)
        if (level >= info.firstLevel && level <= info.lastLevel) found = &info;
    if (!found) {
        const auto byFirst = [](const MapLocationInfo& a, const MapLocationInfo& b) { return a.firstLevel < b.firstLevel; };
        const auto byLast = [](const MapLocationInfo& a, const MapLocationInfo& b) { return a.lastLevel < b.lastLevel; };
        found = level < 1 ? &*std::min_element(locationsInfo.begin(), locationsInfo.end(), byFirst)
                          : &*std::max_element(locationsInfo.begin(), locationsInfo.end(), byLast);
    }
    return CreateNewLocation(found->order, parent);
}

// ---- ScoreStarFromMemory, LevelButton ----

void ScoreStarFromMemory::Refresh() {
    // Without a design for the level the count stays 0, and the sprite is then emptied and
    // disabled.
    stars = 0;
    const LevelAssistant* levels = LevelAssistant::main();
    if (const auto design = levels ? levels->GetDesign(level) : nullptr) stars = MapStars(*design, BestScore(level));
    Sprite* sprite = node()->GetPart<Sprite>();
    if (!sprite) return;
    // Indexed by the star count, so it must lie between 0 and 3. Entry 0 is a null placeholder,
    // which the test for stars > 0 keeps from being dereferenced.
    const std::string* pictures[] = {nullptr, &oneStar, &twoStar, &threeStar};
    sprite->picture = stars > 0 ? *pictures[stars] : std::string();
    sprite->SetEnabled(stars > 0);
}

// With no user loaded, level 1 alone is open, matching IsItCurrentLevel, which then names level 1
// as the current one.
bool LevelButton::IsLocked(int level) {
    const User* user = Player();
    return user ? IsLevelLocked(*user, level) : level >= 2;
}

bool LevelButton::IsItCurrentLevel(int level) {
    const User* user = Player();
    return user ? IsCurrentLevel(*user, level) : level == 1;
}

// The button's level must be set before this call, because both the stars and the number text are
// taken from it.
void LevelButton::Initialize() {
    if (ScoreStarFromMemory* stars = starsDisplay.get()) {
        // Refresh looks up the design and the best score by this number, so it is passed on first.
        stars->level = level;
        stars->Refresh();
        stars->node()->SetActive(true);
    }
    if (WorldText* number = levelNumber.get()) number->text = std::to_string(level);
}

// Found by walking up the tree, so it is null until the button hangs below a location that a
// displayer has adopted.
LevelMapDisplayer* LevelButton::displayer() const {
    const MapLocation* location = node()->GetPartInParent<MapLocation>();
    return location ? location->displayer.get() : nullptr;
}

void LevelButton::OnClick() {
    if (IsLocked(level)) return;
    // The level is selected here, before the map is looked up; the returned page name is then
    // passed to the listener.
    const std::string page = LevelAssistant::SelectDesign(level, RuleServices::HasLife());
    if (page.empty()) return;  // a panel is animating
    if (LevelMapDisplayer* map = displayer(); map && map->onLevelSelected) map->onLevelSelected(level, page);
}

// ---- MapLocation ----

void MapLocation::OnCreate() {
    // Connectors assigned in the prefab win; the child names are only a fallback.
    if (!nextLocationConnector) nextLocationConnector = node()->Find("NextConnector");
    if (!previousLocationConnector) previousLocationConnector = node()->Find("PreviousConnector");
}

// The count comes from the holders in the folder. BuildTable calls this on the prototype, so
// adding a holder to a prefab shifts the level numbers of the locations after it.
int MapLocation::GetLevelCount() const {
    const Node* folder = node()->Find(kButtonsFolder);
    return folder ? static_cast<int>(folder->childCount()) : 0;
}

const MapLocationInfo* MapLocation::info() const {
    const LevelMapAssistant* assistant = LevelMapAssistant::main();
    return assistant ? assistant->GetLocationInfo(order) : nullptr;
}

// Returns the holder, not the button inside it, so it has a result even for a level whose holder
// is empty. In a location covering 11 to 25, level 13 is child 2.
Node* MapLocation::GetLevelButton(int targetLevel) const {
    const MapLocationInfo* range = info();
    const Node* folder = node()->Find(kButtonsFolder);
    if (!range || !folder || targetLevel < range->firstLevel || targetLevel > range->lastLevel) return nullptr;
    const auto i = static_cast<std::size_t>(targetLevel - range->firstLevel);
    return i < folder->childCount() ? folder->GetChild(i) : nullptr;
}

void MapLocation::CreateButtons() {
    if (!buttons) return;
    Node* folder = node()->Find(kButtonsFolder);
    if (!folder) {
        Log::Error("I can't find Buttons folder");
        return;
    }
    // Starts from nothing on each run, so the method can be repeated when the player's progress
    // changes.
    waypoints.clear();
    const MapLocationInfo* range = info();
    const LevelAssistant* levels = LevelAssistant::main();
    const User* user = Player();
    if (range && levels && user) {
        for (int level = range->firstLevel; level <= range->lastLevel; ++level) {
            const auto i = static_cast<std::size_t>(level - range->firstLevel);
            // The range was counted on the prototype, so this copy could hold fewer holders than
            // the range has levels.
            if (i >= folder->childCount()) break;
            Node* holder = folder->GetChild(i);
            for (const auto& child : holder->children()) child->Destroy();
            const MapLevelState state = LevelState(*user, *levels, level);
            // The holder stays empty and adds no waypoint, so the path runs straight on to the
            // next level that has a button.
            if (state == MapLevelState::None) continue;
            const char* item = state == MapLevelState::InPreparation ? "LevelButtonWIP"
                               : state == MapLevelState::Locked      ? "LevelButtonLocked"
                               : state == MapLevelState::Current     ? "LevelButtonCurrent"
                                                                     : "LevelButton";
            Node* button = Content::GetItem(item);
            if (!button) {
                Log::Error("level map: no content item '{}'", item);
                continue;
            }
            button->SetParent(holder);
            button->SetLocalPosition({});
            if (LevelButton* part = button->GetPart<LevelButton>()) {
                // Initialize reads the level to fill in stars and number, so this assignment has
                // to come first.
                part->level = level;
                part->Initialize();
            }
            // The holder is stored instead of the button because it outlives the buttons, which
            // are replaced on each run.
            waypoints.emplace_back(holder);
        }
    }
    // The line is drawn from the displayer's joined list, not from this location's own.
    // UpdateWaypoints does the joining, so a newly added location needs it afterwards.
    if (LevelMapDisplayer* map = displayer.get()) map->UpdateLine();
}

// Called after each camera move. It compares the two ends of the location with the screen band of
// IsVisible and decides whether to leave or to ask for a neighbour.
void MapLocation::OnPositionChanged() {
    const LevelMapDisplayer* map = displayer.get();
    const Node* bottom = previousLocationConnector.get();
    const Node* top = nextLocationConnector.get();
    if (!map || !bottom || !top || node()->isBeingDestroyed()) return;
    const int b = map->IsVisible(*bottom), t = map->IsVisible(*top);
    // Both ends beyond the same edge mean the whole location is out of view. Ends beyond opposite
    // edges (1 and -1) mean it spans the screen, so it stays.
    if (b == t && b != 0) {
        node()->Destroy();
        return;
    }
    LevelMapDisplayer* owner = displayer.get();
    // An end inside the band would show a gap beyond it, so the neighbour is requested unless it
    // is already linked.
    if (t == 0 && !nextLocation) owner->ShowNextLocation(*this);
    if (b == 0 && !previousLocation) owner->ShowPreviuosLocation(*this);
}

// ---- LevelMapDisplayer ----

void LevelMapDisplayer::OnCreate() {
    Scene& scene = *node()->scene();
    // The root and the camera are created only when none were assigned.
    if (!content) content = scene.CreateNode("Map_" + node()->name());
    if (!mapCamera) {
        Node* cameraNode = scene.CreateNode("MapCamera_" + node()->name());
        cameraNode->SetPosition({0.0f, 0.0f, GameCamera::kDepth});
        mapCamera = cameraNode->AddPart<OrthographicCamera>();
    }
    Node* lineNode = content->AddChild("PathLine");
    Line* path = lineNode->AddPart<Line>();
    path->Thickness = kPathThickness;
    path->SetThickness(kPathThickness);
    path->smooth = 8;
    lineNode->AddPart<MeshRenderer>()->sortingLayerID = 2;
    line = path;
    UpdateMapParameters();
    if (OrthographicCamera* camera = mapCamera.get()) camera->orthographicSize = camSizeMax;
    // Turns a share of the longer screen side into pixels, the unit IsVisible compares in: 0.5 on
    // a 1080 by 1920 screen becomes 960. It multiplies in place, so it must run only once.
    spawnOffset *= std::max(screenSize().x, screenSize().y);
}

Vector2 LevelMapDisplayer::screenSize() const { return Screen::size(); }

void LevelMapDisplayer::UpdateMapParameters() {
    const LevelMapAssistant* assistant = LevelMapAssistant::main();
    const float mapSize = assistant ? assistant->mapSize : 1200.0f;
    const Vector2 screen = screenSize();
    // Half the view height at which the map's width just fills the screen. A mapSize of 1200 on
    // 1080 by 1920 gives about 10.67, which makes the view 12 units wide.
    camSizeMax = mapSize * screen.y * 0.5f / (screen.x * 100.0f);
    // On a wide screen the maximum can drop below 3.5: 1920 by 1080 with mapSize 1200 gives 3.375.
    // The minimum then follows it, so the two limits do not cross.
    camSizeMin = std::min(3.5f, camSizeMax);
    if (OrthographicCamera* camera = mapCamera.get()) camera->orthographicSize = camSizeMax;
}

void LevelMapDisplayer::Show() {
    if (Node* root = content.get()) root->SetActive(true);
    if (OrthographicCamera* camera = mapCamera.get()) camera->node()->SetActive(true);
    UpdateMapParameters();
    shown_ = true;
    // Locations still present mean the map is already built, so a repeated Show keeps its scroll
    // position.
    if (!locationsList.empty()) return;
    LevelMapAssistant* assistant = LevelMapAssistant::main();
    const LevelAssistant* levels = LevelAssistant::main();
    const User* user = Player();
    if (!assistant || !levels) return;
    // Opens at the selected design, else at the user's level, else at 1. The cap below keeps the
    // target within the design list; an empty list gives 0, which opens the first location without
    // scrolling to a level.
    int target = LevelDesign::selected() ? LevelDesign::selected()->number : (user ? user->level() : 1);
    target = std::min(target, static_cast<int>(levels->designs.size()));
    MapLocation* location = assistant->CreateNewLocationByLevelNumber(target, content.get());
    if (!location) return;
    location->node()->SetLocalPosition({});
    location->node()->SetLocalScale(Vector3::one());
    // Adopt hands over the displayer and the buttons flag, both of which CreateButtons reads, so
    // it must come before it.
    Adopt(*location);
    OrthographicCamera* camera = mapCamera.get();
    const Node* bottom = location->previousLocationConnector.get();
    const Node* top = location->nextLocationConnector.get();
    if (camera && bottom && top) {
        Vector3 at = camera->node()->position();
        // Starts midway between the location's two ends; the Move below then shifts the view to
        // the target level.
        at.y = (bottom->position().y + top->position().y) * 0.5f;
        camera->node()->SetPosition(at);
    }
    location->CreateButtons();
    if (const Node* holder = location->GetLevelButton(target); holder && camera)
        Move({0.0f, camera->node()->position().y - holder->position().y}, true);
    UpdateWaypoints();
    UpdateLine();
}

void LevelMapDisplayer::Hide() {
    for (auto& [order, location] : locationsList)
        if (MapLocation* l = location.get()) l->node()->Destroy();
    locationsList.clear();
    waypoints.clear();
    if (Line* path = line.get()) path->Clear();
    if (Node* root = content.get()) root->SetActive(false);
    if (OrthographicCamera* camera = mapCamera.get()) camera->node()->SetActive(false);
    // Cleared so that a map shown again does not go on sliding from the last drag.
    inertion = {};
    drag = false;
    shown_ = false;
}

// Hide empties the location list, which lets Show get past its early return and rebuild. The view
// goes back to the target level; UpdateMap renews the buttons without moving it.
void LevelMapDisplayer::Refresh() {
    if (!shown_) return;
    Hide();
    Show();
}

void LevelMapDisplayer::UpdateMap() {
    for (auto& [order, location] : locationsList)
        if (MapLocation* l = location.get()) l->CreateButtons();
}

void LevelMapDisplayer::Adopt(MapLocation& location) {
    location.displayer = this;
    location.buttons = buttons;
    // The listener holds a handle instead of a raw pointer, so a location that outlives the
    // displayer calls nothing.
    Handle<LevelMapDisplayer> self(this);
    location.onDestroy.AddListener([self](int order) {
        if (LevelMapDisplayer* map = self.get()) map->LocationDestroyed(order);
    });
    locationsList[location.order] = &location;
}

void LevelMapDisplayer::LocationDestroyed(int order) {
    const auto found = locationsList.find(order);
    // A notice that arrives after Hide has emptied the list finds no entry and redraws nothing.
    if (found == locationsList.end()) return;
    locationsList.erase(found);
    UpdateWaypoints();
    UpdateLine();
}

MapLocation* LevelMapDisplayer::ShowNextLocation(MapLocation& location) {
    const LevelMapAssistant* assistant = LevelMapAssistant::main();
    const int order = location.order + 1;
    if (!assistant || order >= assistant->GetLocationCount()) return nullptr;
    // A location of that order already in the list is returned as it is, so no order is built
    // twice.
    if (const auto found = locationsList.find(order); found != locationsList.end() && found->second)
        return found->second.get();
    MapLocation* next = LevelMapAssistant::main()->CreateNewLocation(order, content.get());
    if (!next) return nullptr;
    // Set before the connectors are read, since their world positions depend on the scale.
    next->node()->SetLocalScale(Vector3::one());
    const Node* from = location.nextLocationConnector.get();
    const Node* to = next->previousLocationConnector.get();
    // Moves the new location so that its lower connector lands on this one's upper one. With the
    // upper at y 20 and the lower at -9, a location at 0 moves to 29, which puts its connector at
    // 20.
    if (from && to) next->node()->SetPosition(next->node()->position() + (from->position() - to->position()));
    // Linked both ways, so neither location asks for the other again in OnPositionChanged.
    location.nextLocation = next;
    next->previousLocation = &location;
    Adopt(*next);
    next->CreateButtons();
    // Must follow CreateButtons, which fills the waypoints that are joined here.
    UpdateWaypoints();
    UpdateLine();
    return next;
}

// The mirror of ShowNextLocation: it steps down to order 0 at the lowest and joins the new
// location's upper connector to this one's lower one.
MapLocation* LevelMapDisplayer::ShowPreviuosLocation(MapLocation& location) {
    const int order = location.order - 1;
    if (order < 0 || !LevelMapAssistant::main()) return nullptr;
    if (const auto found = locationsList.find(order); found != locationsList.end() && found->second)
        return found->second.get();
    MapLocation* previous = LevelMapAssistant::main()->CreateNewLocation(order, content.get());
    if (!previous) return nullptr;
    previous->node()->SetLocalScale(Vector3::one());
    const Node* from = location.previousLocationConnector.get();
    const Node* to = previous->nextLocationConnector.get();
    if (from && to) previous->node()->SetPosition(previous->node()->position() + (from->position() - to->position()));
    location.previousLocation = previous;
    previous->nextLocation = &location;
    Adopt(*previous);
    previous->CreateButtons();
    UpdateWaypoints();
    UpdateLine();
    return previous;
}

Vector2 LevelMapDisplayer::WorldToScreenDelta(Vector2 world) const {
    const OrthographicCamera* camera = mapCamera.get();
    const float half = camera ? camera->orthographicSize : camSizeMax;
    // The orthographic size is half the visible height, so the screen's height in pixels covers
    // twice that many units. At 1920 pixels and a size of 10, one unit is 96 pixels.
    return world * (screenSize().y / (2.0f * half));
}

Vector2 LevelMapDisplayer::ScreenToWorldDelta(Vector2 screen) const {
    const OrthographicCamera* camera = mapCamera.get();
    const float half = camera ? camera->orthographicSize : camSizeMax;
    return screen * (2.0f * half / screenSize().y);
}

Vector2 LevelMapDisplayer::WorldToScreenPoint(Vector2 world) const {
    const OrthographicCamera* camera = mapCamera.get();
    const Vector2 centre = camera ? camera->node()->position().xy() : Vector2{};
    // The camera's centre maps to the middle of the screen, and y grows upwards from the bottom
    // edge.
    return WorldToScreenDelta(world - centre) + screenSize() * 0.5f;
}

// Gives 1 below the screen, -1 above it and 0 within, judged by height alone. The margin lets
// neighbours appear before they scroll into view: with height 1920 and offset 960, y from -960 up
// to just under 2880 counts as visible.
int LevelMapDisplayer::IsVisible(const Node& target) const {
    const float y = WorldToScreenPoint(target.position().xy()).y;
    if (y < -spawnOffset) return 1;
    if (y >= screenSize().y + spawnOffset) return -1;
    return 0;
}

// Shifts the map by a delta in pixels, or in world units when absolute, and then lets the
// locations react. The camera goes the opposite way, so a positive y moves the map up.
void LevelMapDisplayer::Move(Vector2 delta, bool absolute) {
    if (absolute) delta = WorldToScreenDelta(delta);
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    const LevelMapAssistant* assistant = LevelMapAssistant::main();
    const auto exists = [&](int order) -> MapLocation* {
        const auto found = locationsList.find(order);
        return found == locationsList.end() ? nullptr : found->second.get();
    };
    if (const MapLocation* first = exists(0); first && first->previousLocationConnector) {
        const float h = WorldToScreenPoint(first->previousLocationConnector->position().xy()).y;
        // The map's lower end may not rise above the bottom edge. With h at -30 and a delta of 50
        // it would reach 20, so the delta is cut to 30 and the slide stops.
        if (h + delta.y >= 0.0f) {
            inertion = {};
            delta.y = -h;
        }
    }
    if (const MapLocation* last = assistant ? exists(assistant->GetLocationCount() - 1) : nullptr;
        last && last->nextLocationConnector) {
        const float h = WorldToScreenPoint(last->nextLocationConnector->position().xy()).y;
        // The same for the upper end and the top edge: at height 1920, h 1950 and delta -50 the
        // delta becomes -30. This limit is applied last, so it wins when both ends reach the
        // screen.
        if (h + delta.y <= screenSize().y) {
            inertion = {};
            delta.y = screenSize().y - h;
        }
    }
    OrthographicCamera* camera = mapCamera.get();
    if (!camera) return;
    const float mapSize = assistant ? assistant->mapSize : 1200.0f;
    Vector3 at = camera->node()->position();
    const Vector2 world = ScreenToWorldDelta(delta);
    at.x -= world.x;
    at.y -= world.y;
    // The sideways room on either side, which is zero at full size. At half of camSizeMax and a
    // mapSize of 1200 it is 3 units, since the view then shows 6 of the map's 12.
    const float range = camSizeMax > 0.0f ? (camSizeMax - camera->orthographicSize) * mapSize / (camSizeMax * 200.0f) : 0.0f;
    at.x = std::clamp(at.x, -std::max(range, 0.0f), std::max(range, 0.0f));
    camera->node()->SetPosition(at);
    // OnPositionChanged can add locations to the list or remove them, so the loop runs over a
    // copy. Locations added meanwhile are first checked on the next move.
    std::vector<Handle<MapLocation>> snapshot;
    for (const auto& [order, location] : locationsList) snapshot.push_back(location);
    for (const Handle<MapLocation>& location : snapshot)
        if (MapLocation* l = location.get()) l->OnPositionChanged();
}

// Joins the locations' lists in ascending order, so the path follows the level numbers.
void LevelMapDisplayer::UpdateWaypoints() {
    waypoints.clear();
    for (const auto& [order, location] : locationsList)  // the map keeps them ordered
        if (const MapLocation* l = location.get())
            waypoints.insert(waypoints.end(), l->waypoints.begin(), l->waypoints.end());
}

void LevelMapDisplayer::UpdateLine() {
    Line* path = line.get();
    if (!path) return;
    path->Clear();
    for (const Handle<Node>& waypoint : waypoints)
        if (const Node* w = waypoint.get(); w && !w->isBeingDestroyed()) path->AddPoint(w->position().xy());
    path->Refresh();
    path->changed = false;
    // The line's texture runs across the path: read it from the path picture's area of the atlas.
    if (const auto& mesh = path->mesh()) {
        // Squeezes the 0 to 1 range into the picture's strip: with pathU0 0.2 and pathU1 0.6, 0.5
        // becomes 0.4. It needs the coordinates fresh from Refresh, as a second pass would squeeze
        // them again.
        for (Vector2& uv : mesh->uv0) {
            uv.x = pathU0 + (pathU1 - pathU0) * std::clamp(uv.x, 0.0f, 1.0f);
            uv.y = (pathV0 + pathV1) * 0.5f;
        }
    }
}

void LevelMapDisplayer::BeginDrag() {
    if (!control) return;
    // Touching the map stops a slide that is still running.
    inertion = {};
    drag = true;
}

void LevelMapDisplayer::DragBy(Vector2 delta) {
    if (!control || !drag) return;
    // Stored before the move, because Move clears it at an end of the map; the other way round,
    // the map would keep pushing against that end.
    inertion = delta;
    Move(delta);
}

// The last drag step stays in inertion, and with the flag down LateUpdate carries on from it.
void LevelMapDisplayer::EndDrag() { drag = false; }

void LevelMapDisplayer::Tap(Vector2 screenPoint) {
    if (!control || drag || !shown_) return;
    const OrthographicCamera* camera = mapCamera.get();
    if (!camera) return;
    // The inverse of WorldToScreenPoint, so the tap must also be given in pixels from the bottom
    // left corner.
    const Vector2 world = camera->node()->position().xy() + ScreenToWorldDelta(screenPoint - screenSize() * 0.5f);
    Node* root = content.get();
    if (!root) return;
    for (IMapButton* button : root->GetPartsInChildren<IMapButton>()) {
        const Node* at = button->node();
        // The radius grows with the node's world scale; the absolute value keeps it positive on a
        // mirrored node.
        const float radius = button->radius * std::abs(at->lossyScale().x);
        const Vector2 d = at->position().xy() - world;
        if (d.x * d.x + d.y * d.y <= radius * radius && !at->isBeingDestroyed()) {
            button->OnClick();
            // The first button hit takes the tap, so overlapping buttons do not both react.
            return;
        }
    }
}

// Repeats the last drag step once per frame and shortens it until nothing is left.
void LevelMapDisplayer::LateUpdate() {
    if (drag || !shown_) return;
    const float length = std::sqrt(inertion.x * inertion.x + inertion.y * inertion.y);
    if (length <= 0.0f) return;
    Move(inertion);
    // Friction takes off length, not a share: a step of 20 with friction 30 and 0.1 seconds leaves
    // 17, so the vector is scaled by 0.85 and keeps its direction. The floor of 0 stops it from
    // reversing.
    const float left = std::max(0.0f, length - friction * time().unscaledDeltaTime);
    // Move may have stopped it at an end.
    if (inertion.x != 0.0f || inertion.y != 0.0f) inertion = inertion * (left / length);
}

}  // namespace cascade
