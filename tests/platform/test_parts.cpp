/*
 * Keeps the hook log that the test parts share and registers both part classes by name with their
 * authored fields.
 */
#include "test_parts.h"

namespace cascade::test {

std::vector<std::string>& HookLog() {
    // Created on the first call, so it is ready whenever a hook writes to it.
    static std::vector<std::string> log;
    return log;
}

}  // namespace cascade::test

using cascade::test::FieldCarrier;
using cascade::test::HookRecorder;

CASCADE_REGISTER_PART(HookRecorder, cascade::Part, [](auto& f) { f.Add("label", &HookRecorder::label); })

CASCADE_REGISTER_PART(FieldCarrier, cascade::Part, [](auto& f) {
    // runtimeOnly is left out, which is what keeps it from being copied.
    f.Add("count", &FieldCarrier::count)
        .Add("speed", &FieldCarrier::speed)
        .Add("flag", &FieldCarrier::flag)
        .Add("title", &FieldCarrier::title)
        .Add("offset", &FieldCarrier::offset)
        .Add("numbers", &FieldCarrier::numbers)
        .Add("target", &FieldCarrier::target)
        .Add("recorder", &FieldCarrier::recorder)
        .Add("links", &FieldCarrier::links);
})
