// The level map: a vertical chain of locations (scenery pieces of the content, "MapLocation"), each
// holding a fixed number of level buttons along a path. Only locations near the screen exist: the
// displayer attaches the next or previous one as its connector comes into view and destroys those
// that have left the margin on one side. It renders with a camera of its own, scrolls by drags with
// inertia on the unscaled clock and sends taps to the button under them.
//
//   LevelMapDisplayer* map = ...;            // on a node of the map page
//   map->Show();                              // built around the current level
//   map->BeginDrag(); map->DragBy({0, 40}); map->EndDrag();   // flung upward, slows down by itself
//   map->Tap({270, 480});                     // the button there selects its level
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/singleton_assistant.h"
#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Line;
class OrthographicCamera;
class Sprite;
class WorldText;
class LevelMapDisplayer;

// One location of the chain as the table knows it before any exists.
struct MapLocationInfo {
    std::string prefab;  // the location prototype's name
    int levelCount = 0;
    int firstLevel = 0, lastLevel = 0;  // inclusive
    int order = 0;
};

// The chain of location prototypes and the levels each shows.
class LevelMapAssistant : public SingletonAssistant<LevelMapAssistant> {
    CASCADE_PART(LevelMapAssistant)
public:
    float mapSize = 1200.0f;  // the map's width in pixels at 100 pixels a world unit
    std::vector<std::string> locationPrefabs;
    std::vector<MapLocationInfo> locationsInfo;

    int GetLocationCount() const { return static_cast<int>(locationsInfo.size()); }
    const MapLocationInfo* GetLocationInfo(int order) const;
    // A new instance of that location in the scene (under `parent`); null when the order is unknown.
    class MapLocation* CreateNewLocation(int order, Node* parent = nullptr);
    // The location whose range holds `level`; below 1 the first, beyond every range the last.
    class MapLocation* CreateNewLocationByLevelNumber(int level, Node* parent = nullptr);
    // Builds the table from the prototypes (done when the assistant is created).
    void BuildTable();

protected:
    void OnCreate() override { BuildTable(); }
};

// Something on the map a tap can press, within `radius` world units of its node.
class IMapButton : public Part {
    CASCADE_PART(IMapButton)
public:
    float radius = 0.75f;
    virtual void OnClick() = 0;
};

// A star row: the picture for the stars earned on `level`, nothing for none.
class ScoreStarFromMemory : public Part {
    CASCADE_PART(ScoreStarFromMemory)
public:
    std::string oneStar, twoStar, threeStar;
    int level = 0;
    int stars = 0;  // shown now

    void Refresh();
};

// A level's button: its number, its stars, and what a tap does.
class LevelButton : public IMapButton {
    CASCADE_PART(LevelButton)
public:
    int level = 0;
    Handle<ScoreStarFromMemory> starsDisplay;
    Handle<WorldText> levelNumber;

    static bool IsLocked(int level);
    static bool IsItCurrentLevel(int level);
    void Initialize();
    // Selects the level unless it is locked; the displayer's `onLevelSelected` hears the page asked for.
    void OnClick() override;
    LevelMapDisplayer* displayer() const;
};

class MapLocation : public Part {
    CASCADE_PART(MapLocation)
public:
    Handle<Node> nextLocationConnector;      // the top edge's point where the next location attaches
    Handle<Node> previousLocationConnector;  // the bottom edge's point where the previous one attaches
    bool buttons = true;
    int order = 0;
    Handle<MapLocation> nextLocation, previousLocation;
    std::vector<Handle<Node>> waypoints;  // the holders with a button, in level order
    Handle<LevelMapDisplayer> displayer;
    Event<int> onDestroy;

    void CreateButtons();
    void OnPositionChanged();
    int GetLevelCount() const;
    Node* GetLevelButton(int targetLevel) const;
    const MapLocationInfo* info() const;

protected:
    void OnCreate() override;
    void OnDestroy() override { onDestroy.Invoke(order); }
};

class LevelMapDisplayer : public Part {
    CASCADE_PART(LevelMapDisplayer)
public:
    float spawnOffset = 0.1f;  // of the larger screen side; pixels once shown
    float friction = 10.0f;    // pixels per second per second of unscaled time
    bool control = true;
    bool buttons = true;
    Handle<OrthographicCamera> mapCamera;
    Handle<Node> content;
    std::map<int, Handle<MapLocation>> locationsList;
    float camSizeMin = 3.5f, camSizeMax = 5.0f;
    Vector2 inertion;  // screen pixels per frame
    bool drag = false;
    Handle<Line> line;
    std::vector<Handle<Node>> waypoints;
    // The atlas area the path line's texture is read from (u across the path); the view sets it.
    float pathU0 = 0.0f, pathV0 = 0.0f, pathU1 = 1.0f, pathV1 = 1.0f;
    // Hears a tapped open level and the page its selection asks for (the level-start popup, or
    // "NotEnoughLifes", "MoreLevels").
    std::function<void(int level, const std::string& page)> onLevelSelected;

    // Builds the map around the selected level (else the player's current one) unless it exists.
    void Show();
    // Destroys every location and hides the map.
    void Hide();
    void Refresh();
    bool shown() const { return shown_; }

    // `delta` in screen pixels (with `absolute`, a world distance); clamped at both ends of the chain.
    void Move(Vector2 delta, bool absolute = false);
    MapLocation* ShowNextLocation(MapLocation& location);
    MapLocation* ShowPreviuosLocation(MapLocation& location);
    // 1 below the screen's margin, -1 above it, 0 within.
    int IsVisible(const Node& node) const;
    void UpdateWaypoints();
    void UpdateLine();
    void UpdateMap();
    void UpdateMapParameters();
    Vector2 WorldToScreenDelta(Vector2 world) const;
    Vector2 ScreenToWorldDelta(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector2 world) const;

    // Input, in screen pixels from the lower-left corner.
    void BeginDrag();
    void DragBy(Vector2 delta);
    void EndDrag();
    // The button under the point runs its OnClick; ignored during a drag or without `control`.
    void Tap(Vector2 screenPoint);

    Vector2 screenSize() const;

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    void Adopt(MapLocation& location);
    void LocationDestroyed(int order);

    bool shown_ = false;
};

}  // namespace cascade
