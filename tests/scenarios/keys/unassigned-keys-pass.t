# Keys without an assignment reach the desktop unchanged and in order:
# plain taps, Shift held over a key, autorepeat, while another key (F) is
# assigned.
record:
	<record code="70" type="1" repeat="1" name="F" group="B">
		<item code="66" state="0" delay="0" name="B" />
	</record>
type:
	tap a
	leftshift down
	b down
	repeat b 3 30
	b up
	leftshift up
	tap enter
expect:
	a down
	a up
	leftshift down
	b down
	b repeat
	b repeat
	b repeat
	b up
	leftshift up
	enter down
	enter up
