"""Modbus peers for the field-bus tests, written on Debian's python3-pymodbus (run with /usr/bin/python3).

    modbus_peer.py tcp [--units U,...] [--hr SPEC] [--ir SPEC] [--co SPEC] [--di SPEC] [--lie unit|transaction]
    modbus_peer.py rtu DEVICE [the same options]
    modbus_peer.py silent        accepts connections and never answers

The serial server runs at 19200 baud, 8N1. SPEC is "start=v,v,...;start=v,..." (0-based addresses); every unit named holds the same registers and
bits, and any address outside them is answered with exception 2. --lie changes the unit id or the
transaction id of every reply. Servers listen on 127.0.0.1 on a free port and print "listening PORT"
(or "listening DEVICE"); they run until they are terminated.
"""
import argparse
import asyncio
import socket
import sys

from pymodbus.datastore import ModbusServerContext, ModbusSlaveContext, ModbusSparseDataBlock
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer
from pymodbus.transaction import ModbusRtuFramer


def blocks(spec):
    values = {}
    for part in filter(None, (spec or "").split(";")):
        start, numbers = part.split("=")
        for offset, number in enumerate(numbers.split(",")):
            values[int(start) + offset] = int(number, 0)
    return ModbusSparseDataBlock(values)


def context(args):
    units = {}
    for unit in (int(u) for u in args.units.split(",")):
        units[unit] = ModbusSlaveContext(hr=blocks(args.hr), ir=blocks(args.ir), co=blocks(args.co),
                                         di=blocks(args.di), zero_mode=True)
    return ModbusServerContext(slaves=units, single=False)


def manipulator(lie):
    def change(response):
        if lie == "unit":
            response.unit_id = (response.unit_id + 1) % 256
        elif lie == "transaction":
            response.transaction_id = (response.transaction_id + 7) % 65536
        return response, False
    return change if lie else None


async def serve_tcp(args):
    server = await StartAsyncTcpServer(context=context(args), address=("127.0.0.1", 0), defer_start=True,
                                       response_manipulator=manipulator(args.lie))
    task = asyncio.ensure_future(server.serve_forever())
    await server.serving
    print("listening", server.server.sockets[0].getsockname()[1], flush=True)
    await task


async def serve_rtu(args):
    server = await StartAsyncSerialServer(context=context(args), port=args.device, framer=ModbusRtuFramer,
                                          baudrate=19200, bytesize=8, parity="N", stopbits=1,
                                          defer_start=True)
    task = asyncio.ensure_future(server.start())
    print("listening", args.device, flush=True)
    await task
    await asyncio.Event().wait()


def serve_silent():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("listening", listener.getsockname()[1], flush=True)
    clients = []
    while True:
        client, _ = listener.accept()
        clients.append(client)  # kept open, never answered


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["tcp", "rtu", "silent"])
    parser.add_argument("device", nargs="?")
    parser.add_argument("--units", default="1")
    for area in ("hr", "ir", "co", "di"):
        parser.add_argument("--" + area)
    parser.add_argument("--lie", choices=["unit", "transaction"])
    args = parser.parse_args()
    if args.mode == "silent":
        serve_silent()
    elif args.mode == "tcp":
        asyncio.run(serve_tcp(args))
    else:
        asyncio.run(serve_rtu(args))


if __name__ == "__main__":
    sys.exit(main())
