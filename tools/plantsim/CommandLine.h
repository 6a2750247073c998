// The simulator's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace plantsim {

struct Options {
    std::filesystem::path database;
    bool listen = true; // a TCP server; off when only --rtu is given
    std::string host = "127.0.0.1";
    int port = 1502;
    std::string rtuDevice; // empty: no serial line
    std::uint64_t seed = 1;
    int intervalMs = 1000; // one simulation cycle per interval
    int cycle = 0;         // a fixed cycle instead; 0: by the time
};

inline constexpr char kUsage[] =
    "usage: plantsim --db FILE [--listen HOST:PORT] [--rtu DEVICE] [--seed S] [--interval MS | --cycle N]\n"
    "  --db FILE          the plant database: the controllers of MBDEVICE (with their types from NETCNF)\n"
    "                     are served with the registers of MBPOINT and MBALARM\n"
    "  --listen HOST:PORT the Modbus TCP server's address (default 127.0.0.1:1502; port 0: a free one);\n"
    "                     it serves the tcp devices\n"
    "  --rtu DEVICE       serve the rtu devices on this serial device, with their line's settings\n"
    "  --seed S           the simulation's seed (default 1)\n"
    "  --interval MS      one simulation cycle every MS milliseconds (10..3600000, default 1000)\n"
    "  --cycle N          hold simulation cycle N (1..9999) instead\n"
    "Writes are refused (exception 1), registers outside the map answered with exception 2.\n"
    "It runs until it is interrupted (SIGINT or SIGTERM).\n";

std::optional<Options> parseCommandLine(std::span<const std::string_view> args, std::ostream& err);

} // namespace plantsim
