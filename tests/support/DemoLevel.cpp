/*
 * Mounts the content and reflects the types before parsing the scene, because both the file lookup
 * and the deserializer come after them.
 */
#include "support/DemoLevel.h"

#include "core/ObjectJson.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "resources/ZResourceManager.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"

namespace ztest
{
Any LoadDemoLevel(std::string* log)
{
    HeadlessGL::MountContent();
    ZTypeManager::Instance().ReflectAllTypes();
    CaptureStdout capture;
    std::string text;
    Any loaded;
    if (ReadFile("scenes/demo.zsc", text))
        loaded = DeserializeFromJson(text);
    // Waiting and updating happen before the capture ends, so their output reaches `log` too.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string printed = capture.Finish();
    if (log)
        *log = printed;
    return loaded;
}
} // namespace ztest
