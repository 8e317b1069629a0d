/*
 * Defines the counter that the numbering Std_Obj constructors increment before use.
 */
#include "Std_Obj.h"

int Std_Obj::instance_counter = 0;
