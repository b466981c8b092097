/*
 * Builds a small interface for tests and records what it does. The constructor loads the markup
 * below and starts collecting error lines from the log; MakeUi then copies the prototype into the
 * scene and collects the names of shown pages. A test must call MakeUi before using the panel
 * lookups, because ui is null until then.
 */
#include "ui_fixture.h"

namespace cascade::testing {

// Pages share panels on purpose: Pop and Pause both use Group/Pop, and B appears on three pages,
// so switching between them exercises panels that stay. Unscaled has a timeScale of 0 but switches
// setTimeScale off, which tells the two settings apart.
const char* const kUiContent = R"x(<content>
  <prototype name="TestUI">
    <part class="UIAssistant">
      <pages>
        <item name="A" default_page="1"><panels><item>#A</item></panels><tags><item> popup </item><item>Save</item></tags></item>
        <item name="B"><panels><item>#B</item></panels></item>
        <item name="C"><panels><item>#C</item></panels></item>
        <item name="Pop"><panels><item>#B</item><item>#Group/Pop</item></panels>
          <ignoring_panels><item>#Keep</item></ignoring_panels></item>
        <item name="Pause" timeScale="0"><panels><item>#Group/Pop</item></panels></item>
        <item name="Slow" timeScale="0.5"><panels><item>#C</item></panels></item>
        <item name="Unscaled" setTimeScale="0" timeScale="0"><panels><item>#B</item></panels></item>
        <item name="Music" soundtrack="Theme"><panels><item>#C</item></panels></item>
      </pages>
    </part>
    <node name="A" active="0"><part class="CPanel"/></node>
    <node name="B" active="0"><part class="CPanel"/></node>
    <node name="C"><part class="CPanel"/></node>
    <node name="Keep"><part class="CPanel"/></node>
    <node name="Group">
      <node name="Pop" active="0">
        <part class="CPanel" show="Open" hide="Close"/>
        <part class="ClipPlayer">
          <clips>
            <item name="Open" length="0.25"><tracks><item path="" property="scale" keys="0: 0; 0.25: 1"/></tracks></item>
            <item name="Close" length="0.5"><tracks><item path="" property="scale" keys="0: 1; 0.5: 0.5"/></tracks></item>
          </clips>
        </part>
      </node>
    </node>
    <node name="Loading" active="0"><part class="CPanel"/></node>
    <node name="Question" active="0">
      <part class="CPanel"/>
      <part class="Question">
        <answerButtons><item>#Question/Answer0</item><item>#Question/Answer1</item><item>#Question/Answer2</item></answerButtons>
      </part>
      <node name="Answer0"/><node name="Answer1"/><node name="Answer2"/>
    </node>
  </prototype>
</content>)x";

UiFixture::UiFixture() : WorldFixture(TestWorld(kUiContent, 0, "ui-test.xml")) {
    logId = Log::AddCallback([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
}

// The callback captures this fixture, so it has to be gone before the fixture is.
UiFixture::~UiFixture() { Log::RemoveCallback(logId); }

void UiFixture::MakeUi(bool start) {
    Node* root = scene.Instantiate(*Content::GetPrefab("TestUI"));
    ui = root->GetPart<UIAssistant>();
    ASSERT_NE(ui, nullptr);
    // Listening starts before the first frame, so that pages shown while the interface starts are
    // recorded too.
    UIAssistant::onShowPage().AddListener([this](const UIAssistant::Page& page) { shown.push_back(page.name); });
    if (start) Frames(1);
}

Node* UiFixture::PanelNode(const std::string& name) const {
    CPanel* panel = ui->FindPanel(name);
    // ASSERT macros work only in functions returning void, so a missing panel is reported with
    // EXPECT and null is returned.
    EXPECT_NE(panel, nullptr) << name;
    return panel ? panel->node() : nullptr;
}

}  // namespace cascade::testing
