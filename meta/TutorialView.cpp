/*
 * Keeps one current view behind a pointer that is never null.
 */
#include "meta/TutorialView.h"

namespace {

TutorialView s_noView;
TutorialView* s_view = &s_noView;

} // namespace

TutorialView& TutorialView::Current() {
    return *s_view;
}

void TutorialView::Set(TutorialView* view) {
    s_view = view ? view : &s_noView;
}
