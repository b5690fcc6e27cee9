#include "app/Presentation.h"

#include "app/TimelineRows.h"

Presentation::Presentation(const Settings& settings) : demo_(settings) {
    if (!demo_.failure) {
        tunnel_ = std::make_unique<TalvekPart>();
        lattice_ = std::make_unique<VurnPart>();
        addTimelineRows(demo_, *tunnel_, *lattice_);
    }
}

Presentation::~Presentation() {
    demo_.clear();
    tunnel_.reset();
    lattice_.reset();
}
