#include "platform/ui/Image.h"
#include "platform/scene/FieldReader.h"

void Image::ReadFields(FieldReader& f) { f.Read("color", color); }
