/*
 * Registers the environment's sun, ambient and fog fields by name with the reflection builder;
 * each string is the name its field goes by there.
 */
#include "platform/Environment.h"

#include "platform/Reflection.h"

namespace mb {

void Environment::reflect(TypeBuilder<Environment>& t) {
    t.field("sunColor", &Environment::sunColor)
        .field("sunIntensity", &Environment::sunIntensity)
        .field("ambientColor", &Environment::ambientColor)
        .field("fogColor", &Environment::fogColor)
        .field("fog", &Environment::fog)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd);
}

}  // namespace mb
