// Content files: any text loads or fails with a ContentError naming the file. Nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/content.h"
#include "platform/scene/scene.h"

// Loads the input into a Content part, initialises it, then asks for an item of each name it lists
// and destroys what it gets. Only ContentError is caught; another exception would end the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cascade;
    static Scene scene("Fuzz");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Node* node = scene.CreateNode("Content");
    Content* content = node->AddPart<Content>();
    try {
        content->LoadFile(text, "fuzz.xml");
        content->Initialize();
        for (const std::string& name : content->Names()) {
            Node* copy = Content::GetItem(name);
            if (copy) copy->Destroy();
        }
    } catch (const ContentError&) {
    }
    // Reached after a ContentError as well, because the static scene outlives the call and would
    // otherwise gather a node with each input.
    node->Destroy();
    scene.Frame(1.0f / 60);
    return 0;
}
