#pragma once
#include <string>

#include "engine/ui/AnimationClip.h"

namespace engine {

// Ready-made setters for clip and timeline tracks. `path` names a descendant of the animated object
// ("Panel/Title"); empty is the object itself. A missing object, or one without the widget, is skipped.
class AnimProperty {
public:
    static PropertySetter LocalPositionX(std::string path = {});
    static PropertySetter LocalPositionY(std::string path = {});
    static PropertySetter LocalPositionZ(std::string path = {});
    static PropertySetter LocalScaleX(std::string path = {});
    static PropertySetter LocalScaleY(std::string path = {});
    static PropertySetter LocalScaleZ(std::string path = {});
    static PropertySetter LocalScale(std::string path = {});  // x, y and z alike
    static PropertySetter LocalEulerZ(std::string path = {});
    static PropertySetter LocalEulerY(std::string path = {});
    static PropertySetter AnchoredPositionX(std::string path = {});
    static PropertySetter AnchoredPositionY(std::string path = {});
    static PropertySetter SizeDeltaX(std::string path = {});
    static PropertySetter SizeDeltaY(std::string path = {});
    // The colour of the object's image or text.
    static PropertySetter ColorR(std::string path = {});
    static PropertySetter ColorG(std::string path = {});
    static PropertySetter ColorB(std::string path = {});
    static PropertySetter ColorA(std::string path = {});
    // The object's canvas group alpha when it has one, else its graphic's colour alpha.
    static PropertySetter Alpha(std::string path = {});
    static PropertySetter FontSize(std::string path = {});
    static PropertySetter FillAmount(std::string path = {});
    // Active while the value is 0.5 or more.
    static PropertySetter Active(std::string path = {});
};

}  // namespace engine
