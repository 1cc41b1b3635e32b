#include "gui/OwnerInputState.h"

namespace corvane {

OwnerInputState::OwnerInputState(QObject* parent) : QObject(parent), m_inputs(readOwnerInputs(localToday())) {}

void OwnerInputState::update(const OwnerInputs& inputs)
{
    if (inputs == m_inputs) return;
    m_inputs = inputs;
    emit changed();
}

void OwnerInputState::save() const { saveOwnerInputs(m_inputs); }

}  // namespace corvane
