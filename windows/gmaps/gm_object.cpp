/*
 * A handle watches its TScript through a QPointer and doesn't own it.
 */
#include "windows/gmaps/gm_object.h"

#include "windows/gmaps/gm_script.h"

namespace gmaps {

TJsObject::TJsObject(TScript *script, qint64 id) : FScript(script), FId(id) {}

} // namespace gmaps
