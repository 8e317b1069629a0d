/*
 * Declares the single function that Upper.cpp includes this header to call.
 */
#pragma once
int lowerValue();
