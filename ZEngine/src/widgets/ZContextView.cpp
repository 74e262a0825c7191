#include "widgets/ZContextView.h"

// Out of line, so that the class has one home for its type information.
ZContextView::~ZContextView() = default;
