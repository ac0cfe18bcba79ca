#pragma once
// How a run's elapsed time reads in its progress: "0:42", "12:05", "1:02:09".
#include <chrono>
#include <string>

std::string ElapsedText(std::chrono::seconds elapsed);
