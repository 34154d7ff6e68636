# kill -9 with Shift and A held: the kernel ends the grab and the virtual
# keyboard with the process; nothing stays held.
type:
	leftshift down
	a down
	wait 300
	kill
expect:
	leftshift down
	a down
	exit within 5000
