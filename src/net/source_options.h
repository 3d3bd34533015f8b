// The command-line options of the network side:
//   --rtcm=COMn | --rtcm=tcp://HOST:PORT | --rtcm=ntrip://[USER[:PASSWORD]@]HOST[:PORT]/MOUNT
//   --ntrip-version=1|2   the NTRIP version asked of the caster (2 when never given)
//   --save-password       keep the NTRIP password in "vestor.ini" (made owner-only)
//   --share=tcp://[ADDRESS:]PORT | --share=pty, --share-commands   (taken by the host)
// An NTRIP source with a user and no password takes it from the environment variable
// VESTOR_NTRIP_PASSWORD, which keeps it out of the process list.
#pragma once

#include <string>
#include <vector>

struct Vestor;

constexpr const char* kPasswordVariable = "VESTOR_NTRIP_PASSWORD";

enum class OptionCheck { NotOurs, Good, Bad };

// Checks one argument; for a Bad one `error` tells why (never holding a password).
OptionCheck check_source_option(const std::string& arg, std::string& error);

// Applies --rtcm=, --ntrip-version= and --save-password. True when what "vestor.ini" keeps
// changed.
bool apply_source_options(Vestor& v, const std::vector<std::string>& args);
