/*
 * Defines the one global service table; every pointer starts null.
 */
#include "editor/document/commands/command_services.h"

CommandServiceSet CommandServices;
