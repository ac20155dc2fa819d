/*
 * Builds a task that refers to its customer only weakly.
 */
#include "stage/TaskInfo.h"

#include "characters/Customer.h"

TaskInfo::TaskInfo(Quill::Whiskerdom::Controller::Customer* customer, Quill::Whiskerdom::Utils::TaskType type)
    : _MainCustomer(customer), _TaskType(type) {}
