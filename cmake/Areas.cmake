# The areas of the code base, bottom to top, written once. Each line: the area, its folder, and the
# areas it builds on. An area's library sees the include root of its own folder and those of every
# area below it that it builds on (directly or through another), links only those, and nothing else:
# an include of a higher area fails to compile. A new dependency between areas is one word on a line.
# The include root of an area is named after its folder: "core/ZObject.h", "editor/ZEditorView.h".
# The layering test reads this list.
set(ZORVANE_AREAS
  "math         ZEngine/src/math"
  "core         ZEngine/src/core          math"
  "platform     ZEngine/src/platform      core"
  "egl          platform/egl              core"
  "render       ZEngine/src/render        platform"
  "resources    ZEngine/src/resources     render"
  "scene        ZEngine/src/scene         resources"
  "physics      ZEngine/src/physics       scene"
  "animation    ZEngine/src/animation     physics"
  "audio        ZEngine/src/audio         scene"
  "widgets      ZEngine/src/widgets       scene"
  "script       ZEngine/src/script        animation physics audio widgets"
  "game         Tavik/game                script"
  "editor       Tavik/editor              game"
  "application  ZEngine/src/application   script"
  "app          Tavik/app                 editor application"
  "linux        platform/linux            app egl"
)
